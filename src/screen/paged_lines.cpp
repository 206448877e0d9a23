#include "screen/paged_lines.hpp"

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
                    const std::vector<ScreenLine>& headings, const std::vector<ScreenLine>& lines) {
    int row = drawPageTop(screen, title, banner, headings);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (row > lastPagedRow) {
            locate(screen, pagerRow, 1);
            if (pagerPrompt(screen) == "Q") return false;
            row = drawPageTop(screen, title, banner, headings);
        }
        drawLine(screen, row++, lines[i]);
    }
    locate(screen, pagerRow, 1);
    return pagerPrompt(screen) != "Q";
}

}  // namespace kintaly::kit
