// kintaly: statistics and listings from a GEDCOM file on an 80 x 25 colour text screen.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/terminal.hpp"
#include "shell/options.hpp"
#include "shell/print_mode.hpp"
#include "shell/program.hpp"
#include "shell/startup.hpp"

namespace {

// Ends the process without freeing the table: the system takes its memory back at once, where
// freeing a large table piece by piece took a twentieth of the run. Output is flushed first.
[[noreturn]] void quickExit(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kintaly;
    shell::Refusal refusal;
    shell::Options options = shell::parseOptions({argv + 1, argv + argc}, refusal);
    shell::Session session;
    if (!refusal.status && options.command != shell::Command::screens &&
        options.command != shell::Command::print)
        return shell::writeInformation(options.command, stdout, stderr);
    if (!refusal.status)
        refusal =
            shell::prepareSession(session, options, shell::environmentOf(std::getenv), stderr);
    if (refusal.status) {
        std::fprintf(stderr, "kintaly: %s\n", refusal.message.c_str());
        return refusal.status;
    }
    shell::addHelpPlaces(session);
    if (options.command == shell::Command::print) {
        int status = shell::runPrintMode(session, options, stdout, stderr);
        quickExit(status != 0 ? status : shell::closeOutput(stdout, stderr));
    }
    if (std::string problem = console::terminal::start(session.screen); !problem.empty()) {
        std::fprintf(stderr, "kintaly: %s\n", problem.c_str());
        return 2;
    }
    // The classic rules take the name in capitals, as the text consoles of the first versions
    // did; the default reading shows it as typed, as it shows a name typed at the prompt.
    std::string typed = shell::commandTail(options.words, true);
    std::string shown = session.reading == loader::Reading::literal
                            ? shell::commandTail(options.words)
                            : typed;
    int status = shell::startProgram(session, shown, typed);
    console::terminal::stop();
    quickExit(status);
}
