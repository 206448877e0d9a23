#include "shell/help_viewer.hpp"

#include <cstdint>
#include <string>

#include "console/cell_screen.hpp"
#include "console/text_file.hpp"
#include "screen/screen_kit.hpp"

namespace kintaly::shell {

using namespace console;
using namespace kit;

std::vector<std::string>& helpFilePlaces() {
    static std::vector<std::string> places{"kintaly.hlp"};
    return places;
}

namespace {

// The help is text of a few pages: anything that is not a regular file of at most 1 MiB (a
// link to a device, a folder, a file from a mailed archive gone wrong) counts as missing.
constexpr std::uintmax_t largestHelpFile = 1 << 20;

bool openHelpFile() {
    for (const std::string& place : helpFilePlaces())
        if (openUsableInput(place, largestHelpFile)) return true;
    return false;
}

}  // namespace

void showHelp() {
    if (!openHelpFile()) {
        printText("Help file missing ", Ending::newline);
        pagerPrompt();
        return;
    }
    drawTitleScreen();
    int pageLines = 0;
    while (!atEnd()) {
        std::string line(readLine());
        if (pageLines == helpPageLines) {
            if (pagerPrompt() == "Q") {
                closeInput();
                return;
            }
            pageLines = 0;
            drawTitleScreen();
        }
        setColor(colour::lightGreen);
        printText(line, Ending::newline);
        setColor(colour::yellow);
        ++pageLines;
    }
    pagerPrompt();
    closeInput();
}

}  // namespace kintaly::shell
