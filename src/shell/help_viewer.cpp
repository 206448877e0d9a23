#include "shell/help_viewer.hpp"

#include <cstdint>
#include <string>

#include "console/cell_screen.hpp"
#include "console/text_file.hpp"
#include "screen/screen_kit.hpp"
#include "shell/program.hpp"

namespace kintaly::shell {

using namespace console;
using namespace kit;

namespace {

// The help is text of a few pages: anything that is not a regular file of at most 1 MiB (a
// link to a device, a folder, a file from a mailed archive gone wrong) counts as missing.
constexpr std::uintmax_t largestHelpFile = 1 << 20;

bool openHelpFile(const std::vector<std::string>& places) {
    for (const std::string& place : places)
        if (openUsableInput(place, largestHelpFile)) return true;
    return false;
}

}  // namespace

void showHelp(Session& session) {
    Screen& screen = session.screen;
    kit::TitleText title = titleOf(session);
    if (!openHelpFile(session.helpPlaces)) {
        printText(screen, "Help file missing ", Ending::newline);
        pagerPrompt(screen);
        return;
    }
    drawTitleScreen(screen, title);
    int pageLines = 0;
    while (!atEnd()) {
        std::string line(readLine());
        if (pageLines == helpPageLines) {
            if (pagerPrompt(screen) == "Q") {
                closeInput();
                return;
            }
            pageLines = 0;
            drawTitleScreen(screen, title);
        }
        setColor(screen, colour::lightGreen);
        printText(screen, line, Ending::newline);
        setColor(screen, colour::yellow);
        ++pageLines;
    }
    pagerPrompt(screen);
    closeInput();
}

}  // namespace kintaly::shell
