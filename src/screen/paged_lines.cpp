#include "screen/paged_lines.hpp"

#include <algorithm>

#include "screen/page_browser.hpp"

namespace kintaly::kit {

using namespace console;

namespace {

void drawLine(Screen& screen, int row, const ScreenLine& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Piece& p = line[i];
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
                    const RecordOpener& open, const std::vector<long long>& personOfLine) {
    auto perPage = static_cast<long long>(lastPagedRow - firstPagedRow + 1 - headings.size());
    auto count = static_cast<long long>(lines.size());
    std::vector<long long> shown;  // the persons of the page drawn last, in order
    PagedList list;
    list.pages = [=] { return std::max(1LL, (count + perPage - 1) / perPage); };
    list.drawPage = [&](long long page) {
        int row = drawPageTop(screen, title, banner, headings);
        std::vector<Spot> spots;
        shown.clear();
        for (long long i = page * perPage; i < std::min(count, (page + 1) * perPage); ++i, ++row) {
            auto at = static_cast<std::size_t>(i);
            drawLine(screen, row, lines[at]);
            if (open && at < personOfLine.size() && personOfLine[at] > 0) {
                spots.push_back({row, 1, 1, screenColumns});
                shown.push_back(personOfLine[at]);
            }
        }
        locate(screen, pagerRow, 1);
        return spots;
    };
    if (open) {
        list.openNumber = open;
        if (!personOfLine.empty())
            list.open = [&](long long, int line) { open(shown[static_cast<std::size_t>(line)]); };
    }
    return !browsePages(screen, list);
}

}  // namespace kintaly::kit
