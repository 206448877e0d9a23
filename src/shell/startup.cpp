/*
 * Joins the program's arguments into one line, takes its first word as the file name and enters
 * the main flow in the state that fits. commandTail comes first, since commandWord and
 * startProgram work on its result. The screen is coloured and cleared before any state runs, and
 * the exit status is what runFlow returns.
 */
#include "shell/startup.hpp"

#include "console/cell_screen.hpp"
#include "console/keyboard.hpp"
#include "loader/person_table.hpp"
#include "screen/screen_kit.hpp"
#include "shell/main_flow.hpp"
#include "text/text_file.hpp"
#include "text/text_ops.hpp"

namespace kintaly::shell {

using namespace console;
using namespace text;
using namespace kit;

std::string commandTail(int argc, const char* const* argv, bool asTyped) {
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) tail += ' ';
        tail += argv[i];
    }
    std::size_t start = tail.find_first_not_of(' ');
    // A tail of blanks alone has no first character to keep and becomes empty.
    std::string_view kept =
        start == std::string::npos ? std::string_view{} : std::string_view(tail).substr(start);
    return asTyped ? std::string(kept) : upperCase(kept);
}

std::pair<int, std::string> commandWord(std::string_view tail, int wantedWord) {
    int wordsSeen = 0;
    std::string word;
    bool inside = false;
    for (char c : tail) {
        if (c == ' ' || c == '\t') {
            inside = false;
            continue;
        }
        if (!inside) {
            // The scan stops where the word after the wanted one begins: for "A B C" and word 1 it
            // returns {1, "A"}, not a count of 3. A word that isn't reached comes back empty.
            if (wordsSeen == wantedWord) break;
            ++wordsSeen;
            inside = true;
        }
        if (wordsSeen == wantedWord) word += c;
    }
    return {wordsSeen, word};
}

int startProgram(Session& session, std::string_view tail, std::string_view typedTail) {
    Screen& screen = session.screen;
    screen.hooks.idle = [&screen] { tickClock(screen); };  // the clock runs while a line is typed
    setColor(screen, colour::yellow, colour::blue);
    clearScreen(screen);
    auto [wordsSeen, word] = commandWord(tail, 1);
    if (wordsSeen == 0) return runFlow(session, FlowState::askFileName);
    session.fileName = word;
    // An omitted typedTail leaves this name empty.
    session.typedFileName = commandWord(typedTail, 1).second;
    if (word == "?") return runFlow(session, FlowState::askFileName, true);
    return runFlow(session, FlowState::loadFile);
}

}  // namespace kintaly::shell
