/*
 * Turns the cell grid into UTF-8 lines, from the top row to the bottom. Each row is trimmed if
 * asked, then takes one of two paths: plain text is written straight into space reserved in the
 * output, while coloured text gets an ANSI sequence wherever the colours change.
 */
#include "console/screen_text.hpp"

#include <array>
#include <cstring>

namespace kintaly::console {

namespace {

// The UTF-8 of a cell's character into p (room for 4); the right half of a wide one has none.
std::size_t utf8Bytes(char32_t ch, char* p) {
    // Must come first: the marker lies above the last Unicode code point and would otherwise be
    // encoded as four bytes.
    if (ch == wideTail) return 0;
    if (ch < 0x80) {
        *p = static_cast<char>(ch);
        return 1;
    }
    // U+00E9 becomes C3 A9: its upper bits give 0xC0 | 3, its lower six 0x80 | 0x29.
    if (ch < 0x800) {
        p[0] = static_cast<char>(0xC0 | (ch >> 6));
        p[1] = static_cast<char>(0x80 | (ch & 0x3F));
        return 2;
    }
    if (ch < 0x10000) {
        p[0] = static_cast<char>(0xE0 | (ch >> 12));
        p[1] = static_cast<char>(0x80 | (ch >> 6 & 0x3F));
        p[2] = static_cast<char>(0x80 | (ch & 0x3F));
        return 3;
    }
    p[0] = static_cast<char>(0xF0 | (ch >> 18));
    p[1] = static_cast<char>(0x80 | (ch >> 12 & 0x3F));
    p[2] = static_cast<char>(0x80 | (ch >> 6 & 0x3F));
    p[3] = static_cast<char>(0x80 | (ch & 0x3F));
    return 4;
}

// Text-mode colour order (blue is 1) to ANSI order (red is 1).
int ansiOf(int colour) {
    // Swaps the lowest and highest of three bits and keeps the middle one: 1 becomes 4, and 3
    // becomes 6.
    return (colour & 1) << 2 | (colour & 2) | (colour & 4) >> 2;
}

void appendColour(std::string& out, int fg, int bg) {
    // The leading 0 clears earlier attributes. Foreground 9 on background 1 gives 94 and 44.
    out += "\x1b[0;";
    out += std::to_string(((fg & 8) ? 90 : 30) + ansiOf(fg & 7));
    out += ';';
    out += std::to_string(40 + ansiOf(bg & 7));
    out += 'm';
}

}  // namespace

void appendScreenText(std::string& out, const Screen& s, TextOptions options) {
    for (int r = 1; r <= screenRows; ++r) {
        const Cell* row = &s.at(r, 1);
        int last = screenColumns;
        if (options.trimTrailing)
            while (last >= 1 && row[last - 1].ch == ' ') --last;
        if (!options.colour) {
            // Written through a pointer: print mode turns thousands of pages into text.
            std::size_t start = out.size();
            std::size_t marked = 0;
            for (int c = 0; c < last; ++c) marked += row[c].marks[0] != 0;
            // Room for the worst case, four bytes a character and the newline: 80 cells, two of
            // them with marks, reserve (80 + 8) * 4 + 1 = 353 bytes. The pointer is taken after
            // the resize, which may move the string.
            out.resize(start + (static_cast<std::size_t>(last) + marked * cellMarks) * 4 + 1);
            char* p = out.data() + start;
            for (int c = 0; c < last; ++c) {
                char32_t ch = row[c].ch;
                if (ch >= 0x20 && ch < 0x7F) {
                    *p++ = static_cast<char>(ch);
                } else {
                    p += utf8Bytes(ch, p);
                }
                for (std::size_t m = 0; m < cellMarks && row[c].marks[m]; ++m)
                    p += utf8Bytes(row[c].marks[m], p);
            }
            *p++ = '\n';
            // Cuts off the part of the reserve that was not used.
            out.resize(static_cast<std::size_t>(p - out.data()));
            continue;
        }
        // No cell has colour -1, so the first cell of a row always writes its colours.
        int shownFg = -1, shownBg = -1;
        for (int c = 0; c < last; ++c) {
            const Cell& cell = row[c];
            // The blink bit is masked out, so a change in blinking alone starts no new sequence.
            if ((cell.fg & 15) != shownFg || cell.bg != shownBg) {
                shownFg = cell.fg & 15;
                shownBg = cell.bg;
                appendColour(out, shownFg, shownBg);
            }
            char bytes[4];
            out.append(bytes, utf8Bytes(cell.ch, bytes));
            for (std::size_t m = 0; m < cellMarks && cell.marks[m]; ++m)
                out.append(bytes, utf8Bytes(cell.marks[m], bytes));
        }
        // Colours end with the row; a row trimmed to nothing set none and needs no reset.
        if (shownFg >= 0) out += "\x1b[0m";
        out += '\n';
    }
}

}  // namespace kintaly::console
