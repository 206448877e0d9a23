#pragma once
// Start-up: the command line, the table and the first state of the flow.
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/options.hpp"

namespace kintaly::shell {

struct Session;

// What --help, --version and --list-screens write; the exit status (1 when it cannot be
// written).
int writeInformation(Command command, std::FILE* out, std::FILE* err);
// Output that was not written is an error: the last buffered bytes and the close are checked.
int closeOutput(std::FILE* out, std::FILE* err);

// A session as the options and the environment set it: the reading, privacy, what print mode
// hides, SOURCE_DATE_EPOCH, and the data checks' settings: checks.conf (a link to it followed;
// a folder, FIFO or device at its name said on err and left out; one over 1 MiB refused whole),
// then --check. The refusal of a bad setting, with status 2.
Refusal prepareSession(Session& session, const Options& options, const Environment& environment,
                       std::FILE* err);
// Where the help is looked for besides the current folder: beside the program, under the prefix
// it is installed in, in the data folder it was built for.
void addHelpPlaces(Session& session);

// The command tail as the program sees it: leading blanks removed, a-z in capitals (as typed
// when `asTyped`).
std::string commandTail(int argc, const char* const* argv, bool asTyped = false);
std::string commandTail(const std::vector<std::string>& words, bool asTyped = false);

// The wantedWord-th word of tail (words are runs of neither blank nor tab), with the number of
// words counted before the scan stopped.
std::pair<int, std::string> commandWord(std::string_view tail, int wantedWord);

// Runs the program on a command tail; returns the exit status. `typedTail` is the same tail as
// typed: the file is opened by the name as typed when it exists (see resolveFileName).
int startProgram(Session& session, std::string_view tail, std::string_view typedTail = {});

}  // namespace kintaly::shell
