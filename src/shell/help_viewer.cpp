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

// The places are tried in order and the first usable one wins; on true, help is left open for the
// caller to read.
bool openHelpFile(InputFile& help, const std::vector<std::string>& places) {
    for (const std::string& place : places)
        if (openUsableInput(help, place, largestHelpFile)) return true;
    return false;
}

// A line of the help with each "{code}" of a data check replaced by its setting in force.
std::string withSettings(std::string_view line, const reports::CheckSettings& settings) {
    std::string out;
    while (!line.empty()) {
        std::size_t open = line.find('{'), close = line.find('}', open);
        std::string value;
        if (close != std::string_view::npos)
            value = settings.inForce(line.substr(open + 1, close - open - 1));
        if (value.empty()) {  // no setting named here: the text as it stands
            std::size_t kept = open == std::string_view::npos ? line.size() : open + 1;
            out += line.substr(0, kept);
            line.remove_prefix(kept);
            continue;
        }
        out += line.substr(0, open);
        out += value;
        line.remove_prefix(close + 1);
    }
    return out;
}

// The default reading's help: the pages both ways.
void browseHelp(Screen& screen, const kit::TitleText& title, InputFile& help,
                const reports::CheckSettings& settings) {
    std::vector<std::string> lines;
    while (!atEnd(help)) lines.emplace_back(withSettings(readLine(help), settings));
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
        browseHelp(screen, title, help, session.checkSettings);
        return;
    }
    drawTitleScreen(screen, title);
    int pageLines = 0;
    while (!atEnd(help)) {
        std::string line = withSettings(readLine(help), session.checkSettings);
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
