#include "console/terminal_output.hpp"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "console/cell_screen.hpp"
#include "text/charset.hpp"
#include "text/cp437.hpp"

// Last: it defines every terminfo capability name as a macro.
#include <term.h>

namespace kintaly::console::terminal {

using namespace text;

namespace {

// A terminfo string, or nullptr when the terminal has none.
const char* capability(const char* name) {
    char* value = tigetstr(name);
    return value == nullptr || value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

}  // namespace

// Without a UTF-8 locale: the box glyphs of the code page drawn with the terminal's own
// line-drawing set (double lines as single ones), 0 for any other byte.
chtype lineGlyph(char32_t glyph) {
    if (glyph < 0x2500 || glyph > 0x256C) return 0;
    switch (cp437Byte(glyph)) {
        case 0xC4:
        case 0xCD:
            return ACS_HLINE;
        case 0xB3:
        case 0xBA:
            return ACS_VLINE;
        case 0xDA:
        case 0xC9:
            return ACS_ULCORNER;
        case 0xBF:
        case 0xBB:
            return ACS_URCORNER;
        case 0xC0:
        case 0xC8:
            return ACS_LLCORNER;
        case 0xD9:
        case 0xBC:
            return ACS_LRCORNER;
        case 0xC3:
        case 0xCC:
            return ACS_LTEE;
        case 0xB4:
        case 0xB9:
            return ACS_RTEE;
        case 0xC2:
        case 0xCB:
            return ACS_TTEE;
        case 0xC1:
        case 0xCA:
            return ACS_BTEE;
        case 0xC5:
        case 0xCE:
            return ACS_PLUS;
        default:
            return 0;
    }
}

// A letter the locale can write as it is, else its plain letter (é as e), else "?".
char32_t shownGlyph(char32_t glyph) {
    if (utf8 || glyph < 0x80) return glyph;
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    if (std::wcrtomb(bytes, static_cast<wchar_t>(glyph), &state) != static_cast<std::size_t>(-1))
        return glyph;
    return static_cast<unsigned char>(plainLetter(glyph));
}

namespace {

// The glyph of a cell as the last screen writes it: UTF-8 in a UTF-8 locale, else the locale's
// own bytes, with boxes of +, - and |.
void appendGlyph(std::string& out, char32_t ch) {
    if (ch == wideTail) return;
    if (utf8) {
        appendUtf8(out, ch);
        return;
    }
    if (chtype line = lineGlyph(ch)) {
        out += line == ACS_HLINE ? '-' : line == ACS_VLINE ? '|' : '+';
        return;
    }
    char32_t glyph = shownGlyph(ch);
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    std::size_t n = std::wcrtomb(bytes, static_cast<wchar_t>(glyph), &state);
    out.append(bytes, n == static_cast<std::size_t>(-1) ? 0 : n);
}

}  // namespace

// The last screen, written to the normal terminal so it stays visible after the program: in
// colour with the terminal's own colour sequences when it has them, else as plain text.
void leaveLastScreen(const Screen& s) {
    const char* setForeground = capability("setaf");
    const char* setBackground = capability("setab");
    const char* plain = capability("sgr0");
    const char* bold = capability("bold");
    bool painted = colours && setForeground && setBackground && plain;
    std::string out;
    for (int r = 1; r <= screenRows; ++r) {
        int lastFg = -1, lastBg = -1;
        int end = screenColumns;
        if (!painted)  // trailing blanks would only wrap a narrow terminal
            while (end > 0 && s.at(r, end).ch == ' ') --end;
        for (int c = 1; c <= end; ++c) {
            const Cell& cell = s.at(r, c);
            int fg = cell.fg & 15, bg = cell.bg & 7;
            if (painted && (fg != lastFg || bg != lastBg)) {
                out += plain;
                if (!brightColours && (fg & 8) && bold) out += bold;
                int foreground = cursesColour[fg & 7] + (brightColours && (fg & 8) ? 8 : 0);
                out += tiparm(setForeground, foreground);
                out += tiparm(setBackground, static_cast<int>(cursesColour[bg]));
                lastFg = fg;
                lastBg = bg;
            }
            if (cell.ch == wideTail && !utf8 && shownGlyph(s.at(r, c - 1).ch) == U'?')
                out += '?';  // a wide character the locale lacks: "?" for each half
            appendGlyph(out, cell.ch);
            for (std::size_t m = 0; utf8 && m < cellMarks && cell.marks[m]; ++m)
                appendUtf8(out, cell.marks[m]);
        }
        if (painted) out += plain;
        out += '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

// Why this terminal cannot run the program, or empty when it can.
std::string terminalProblem() {
    const char* type = std::getenv("TERM");
    const std::string advice =
        "; set TERM to your terminal's type (for instance TERM=xterm-256color)";
    if (type == nullptr || *type == '\0') return "TERM is not set" + advice;
    int error = 0;
    if (setupterm(type, STDOUT_FILENO, &error) != OK)
        return "the terminal type '" + std::string(type) + "' is unknown here" + advice;
    bool addressable = capability("cup") != nullptr;
    del_curterm(cur_term);
    if (!addressable)
        return "the terminal type '" + std::string(type) +
               "' cannot place the cursor, which the screens need" + advice;
    return {};
}

}  // namespace kintaly::console::terminal
