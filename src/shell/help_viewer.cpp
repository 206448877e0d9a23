#include "shell/help_viewer.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "console/cell_screen.hpp"
#include "kit/page_browser.hpp"
#include "kit/screen_kit.hpp"
#include "shell/program.hpp"
#include "text/text_file.hpp"

namespace kintaly::shell {

using namespace console;
using namespace text;
using namespace kit;

namespace {

// The help is text of a few pages: anything that is not a regular file of at most 1 MiB (a
// link to a device, a folder, a file from a mailed archive gone wrong) counts as missing.
constexpr std::uintmax_t largestHelpFile = 1 << 20;

bool openHelpFile(InputFile& help, const std::vector<std::string>& places) {
    for (const std::string& place : places)
        if (openUsableInput(help, place, largestHelpFile)) return true;
    return false;
}

// The default reading's help: the pages both ways.
void browseHelp(Screen& screen, const kit::TitleText& title, InputFile& help) {
    std::vector<std::string> lines;
    while (!atEnd(help)) lines.emplace_back(readLine(help));
    auto count = static_cast<long long>(lines.size());
    kit::PagedList list;
    list.pages = [count] { return std::max(1LL, (count + helpPageLines - 1) / helpPageLines); };
    list.drawPage = [&](long long page) {
        drawTitleScreen(screen, title);
        for (long long i = page * helpPageLines; i < std::min(count, (page + 1) * helpPageLines);
             ++i) {
            setColor(screen, colour::lightGreen);
            printText(screen, lines[static_cast<std::size_t>(i)], Ending::newline);
            setColor(screen, colour::yellow);
        }
        return std::vector<kit::Spot>{};
    };
    kit::browsePages(screen, list);
}

}  // namespace

bool helpFileFound(const std::vector<std::string>& places) {
    InputFile help;
    return openHelpFile(help, places);
}

void showHelp(Session& session) {
    Screen& screen = session.screen;
    kit::TitleText title = titleOf(session);
    InputFile help;
    if (!openHelpFile(help, session.helpPlaces)) {
        printText(screen, "Help file missing ", Ending::newline);
        pagerPrompt(screen);
        return;
    }
    if (session.reading != loader::Reading::literal) {
        browseHelp(screen, title, help);
        return;
    }
    drawTitleScreen(screen, title);
    int pageLines = 0;
    while (!atEnd(help)) {
        std::string line(readLine(help));
        if (pageLines == helpPageLines) {
            if (pagerPrompt(screen) == "Q") return;
            pageLines = 0;
            drawTitleScreen(screen, title);
        }
        setColor(screen, colour::lightGreen);
        printText(screen, line, Ending::newline);
        setColor(screen, colour::yellow);
        ++pageLines;
    }
    pagerPrompt(screen);
}

}  // namespace kintaly::shell
