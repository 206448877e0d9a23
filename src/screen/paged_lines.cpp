/*
 * Splits ready-made lines into pages, each under the same banner and headings, and hands them to
 * browsePages as a PagedList of callbacks. drawPage draws one page, returns its spots and fills
 * shown with one action for each of them, which list.open then runs. The callbacks refer to
 * parameters and locals of showPagedLines, so the list must not be used after that function
 * returns.
 */
#include "screen/paged_lines.hpp"

#include <algorithm>

#include "screen/page_browser.hpp"

namespace kintaly::kit {

using namespace console;

namespace {

void drawLine(Screen& screen, int row, const ScreenLine& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Piece& p = line[i];
        // A piece ends one column before the next begins, and the last may run to the screen's
        // edge: with pieces at 5 and 30, the first has columns 5 to 29.
        int last = i + 1 < line.size() ? line[i + 1].column - 1 : screenColumns;
        locate(screen, row, p.column);
        setColor(screen, p.colour);
        printWithin(screen, p.text, last, Ending::stay);
    }
    setColor(screen, colour::yellow);
}

int drawPageTop(Screen& screen, const TitleText& title, std::string_view banner,
                const std::vector<ScreenLine>& headings) {
    drawBanner(screen, title, banner);
    int row = firstPagedRow;
    for (const ScreenLine& h : headings) drawLine(screen, row++, h);
    return row;
}

}  // namespace

bool showPagedLines(Screen& screen, const TitleText& title, std::string_view banner,
                    const std::vector<ScreenLine>& headings, const std::vector<ScreenLine>& lines,
                    const RecordOpener& open, const std::vector<long long>& personOfLine,
                    const std::vector<std::vector<LineFigure>>& figuresOfLine) {
    auto perPage = static_cast<long long>(lastPagedRow - firstPagedRow + 1 - headings.size());
    auto count = static_cast<long long>(lines.size());
    std::vector<std::function<void()>> shown;  // what Enter does on each spot of the page
    PagedList list;
    // Rounded up, and at least one page so that an empty list still has a page to draw: 41 lines
    // at 20 a page give (41 + 19) / 20 = 3.
    list.pages = [=] { return std::max(1LL, (count + perPage - 1) / perPage); };
    list.drawPage = [&](long long page) {
        int row = drawPageTop(screen, title, banner, headings);
        std::vector<Spot> spots;
        shown.clear();
        for (long long i = page * perPage; i < std::min(count, (page + 1) * perPage); ++i, ++row) {
            auto at = static_cast<std::size_t>(i);
            drawLine(screen, row, lines[at]);
            if (at < figuresOfLine.size() && !figuresOfLine[at].empty()) {
                for (const LineFigure& f : figuresOfLine[at]) {
                    spots.push_back({row, 1, f.firstColumn, f.lastColumn});
                    // Pushed together with its spot, so that both lists keep the same order and
                    // length: list.open finds the action by position.
                    shown.push_back(f.open);
                }
            } else if (open && at < personOfLine.size() && personOfLine[at] > 0) {
                spots.push_back({row, 1, 1, screenColumns});
                long long person = personOfLine[at];
                shown.push_back([&open, person] { open(person); });
            }
        }
        locate(screen, pagerRow, 1);
        return spots;
    };
    if (open) list.openNumber = open;
    if ((open && !personOfLine.empty()) || !figuresOfLine.empty())
        list.open = [&](long long, int line) { shown[static_cast<std::size_t>(line)](); };
    return !browsePages(screen, list);
}

}  // namespace kintaly::kit
