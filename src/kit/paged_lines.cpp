/*
 * Sets coloured pieces of text on a row with a blank between them, and turns a list of such lines
 * into pages that browsePages moves through. showPagedLines fills a PagedList with lambdas over
 * its own locals and arguments and hands it over. Drawing a page rebuilds two vectors in step with
 * the spots it returns, so a spot's index, coming back with Enter or an own key, finds its action
 * and its line.
 */
#include "kit/paged_lines.hpp"

#include <algorithm>

#include "kit/page_browser.hpp"
#include "text/text_width.hpp"

namespace kintaly::kit {

using namespace console;
using namespace text;

void drawLine(Screen& screen, int row, const ScreenLine& line) {
    int end = 0;  // the last column written so far
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Piece& p = line[i];
        int lead = static_cast<int>(p.text.find_first_not_of(' '));
        if (lead < 0) lead = 0;  // blanks only, or no text
        // The piece's first character that is not blank must stand at end + 2 or later; its
        // leading blanks may overlap what is written. With end 20, a piece at column 18 with 3
        // leading blanks would show its text at 21, so start becomes 19 and the text falls at 22.
        int start = end > 0 && p.column + lead < end + 2 ? end + 2 - lead : p.column;
        if (start > screenColumns) break;
        locate(screen, row, start);
        setColor(screen, p.colour);
        if (p.fit == Fit::name) {
            int last = i + 1 < line.size() ? line[i + 1].column - 2 : screenColumns;
            // The room runs to one blank before the next piece, yet holds at least the tail and
            // one column of name. From column 5 with the next piece at 30, last is 28 and room 24;
            // a tail of " [12]" leaves 19 for the name.
            int room = std::max(last, start + textWidth(p.tail)) - start + 1;
            std::string_view tail = p.tail;
            int nameRoom = room - textWidth(tail);
            std::string name = p.given.empty() && p.surname.empty()
                                   ? cutWithMark(p.text, nameRoom)
                                   : fittedName(p.given, p.surname, nameRoom);
            printUtf8(screen, name, Ending::stay);
            printCut(screen, tail, screenColumns, Ending::stay);
        } else {
            // Its leading blanks start after what stands before, never over it.
            std::string_view text = p.text;
            // With start 19 and end 20, two leading blanks are taken off and printing begins at 21
            // with the blank that is left.
            if (start <= end) {
                auto over = static_cast<std::size_t>(end + 1 - start);
                text.remove_prefix(std::min(over, text.size()));
                locate(screen, row, end + 1);
            }
            printCut(screen, text, screenColumns, Ending::stay);
        }
        // Where its text ends: blanks it ends with may stand under the next piece.
        for (int c = cursorColumn(screen) - 1; c >= start; --c)
            if (screen.at(row, c).ch != U' ') {
                end = c;
                break;
            }
    }
    setColor(screen, colour::yellow);
}

namespace {

int drawPageTop(Screen& screen, const TitleText& title, std::string_view banner,
                const std::vector<ScreenLine>& headings) {
    drawBanner(screen, title, banner);
    int row = firstPagedRow;
    for (const ScreenLine& h : headings) drawLine(screen, row++, h);
    return row;
}

}  // namespace

std::string rightAligned(std::string text, std::size_t width) {
    auto shown = static_cast<std::size_t>(text::textWidth(text));  // "–" is one column
    if (shown < width) text.insert(0, width - shown, ' ');
    return text;
}

Piece personPiece(int column, int colour, const model::PersonTable& t, long long slot) {
    Piece p = personPiece(column, colour, model::nameOf(t, slot), slot);
    // The parts are added just for a real name; with both empty, as for "(no name)", drawLine cuts
    // the text itself.
    if (slot > 0 && p.fit == Fit::name && p.text != "(no name)") {
        p.given = t.fields->data(t, slot, model::PersonField::given);
        p.surname = t.fields->data(t, slot, model::PersonField::surname);
    }
    return p;
}

Piece personPiece(int column, int colour, std::string name, long long number) {
    if (number <= 0) return {column, colour, "(none)"};
    if (name.empty()) name = "(no name)";
    return {column, colour, std::move(name), Fit::name, " [" + std::to_string(number) + "]"};
}

bool showPagedLines(Screen& screen, const TitleText& title, std::string_view banner,
                    const std::vector<ScreenLine>& headings, const std::vector<ScreenLine>& lines,
                    const RecordOpener& open, const std::vector<long long>& personOfLine,
                    const std::vector<std::vector<LineFigure>>& figuresOfLine,
                    std::string_view ownKeys, std::string_view ownKeysText,
                    const std::function<void(char key, std::size_t line)>& onOwnKey) {
    // With 2 headings a page holds 22 - 7 + 1 - 2 = 14 lines. There must be fewer than 16
    // headings, as perPage is a divisor below.
    auto perPage = static_cast<long long>(lastPagedRow - firstPagedRow + 1 - headings.size());
    std::vector<std::function<void()>> shown;  // what Enter does on each spot of the page
    std::vector<std::size_t> lineOfSpot;
    PagedList list;
    // The lines are counted each time: an own key may change them.
    list.pages = [&] {
        auto count = static_cast<long long>(lines.size());
        // Rounded up: at 14 a page, 28 lines make 2 pages and 29 make 3. An empty list still has
        // one page, so the banner and headings are drawn.
        return std::max(1LL, (count + perPage - 1) / perPage);
    };
    list.drawPage = [&](long long page) {
        auto count = static_cast<long long>(lines.size());
        int row = drawPageTop(screen, title, banner, headings);
        std::vector<Spot> spots;
        shown.clear();
        lineOfSpot.clear();
        for (long long i = page * perPage; i < std::min(count, (page + 1) * perPage); ++i, ++row) {
            auto at = static_cast<std::size_t>(i);
            drawLine(screen, row, lines[at]);
            // Figures win over the line's person. Either vector may be shorter than lines, hence
            // the size checks.
            if (at < figuresOfLine.size() && !figuresOfLine[at].empty()) {
                for (const LineFigure& f : figuresOfLine[at]) {
                    spots.push_back({row, 1, f.firstColumn, f.lastColumn});
                    shown.push_back(f.open);
                    lineOfSpot.push_back(at);
                }
            } else if (open && at < personOfLine.size() && personOfLine[at] > 0) {
                spots.push_back({row, 1, 1, screenColumns});
                long long person = personOfLine[at];
                shown.push_back([&open, person] { open(person); });
                lineOfSpot.push_back(at);
            }
        }
        locate(screen, pagerRow, 1);
        return spots;
    };
    if (open) list.openNumber = open;
    if ((open && !personOfLine.empty()) || !figuresOfLine.empty())
        list.open = [&](long long, int line) { shown[static_cast<std::size_t>(line)](); };
    if (onOwnKey) {
        list.ownKeys = ownKeys;
        list.ownKeysText = ownKeysText;
        list.onOwnKey = [&](char key, long long, int spot) {
            // A spot's index is not a line's: a line with 3 figures has 3 spots, and one with no
            // figure or person has none.
            bool onLine = spot >= 0 && static_cast<std::size_t>(spot) < lineOfSpot.size();
            onOwnKey(key, onLine ? lineOfSpot[static_cast<std::size_t>(spot)] : lines.size());
        };
    }
    // The lambdas refer to locals of this call, so the list must not outlive it.
    return !browsePages(screen, list);
}

}  // namespace kintaly::kit
