#pragma once
// Start-up: the command line, the table and the first state of the flow.
#include <string>
#include <string_view>
#include <utility>

namespace kintaly::shell {

struct Session;

// The command tail as the program sees it: leading blanks removed, a-z in capitals (as typed
// when `asTyped`).
std::string commandTail(int argc, const char* const* argv, bool asTyped = false);

// The wantedWord-th word of tail (words are runs of neither blank nor tab), with the number of
// words counted before the scan stopped.
std::pair<int, std::string> commandWord(std::string_view tail, int wantedWord);

// Runs the program on a command tail; returns the exit status. `typedTail` is the same tail as
// typed: the file is opened by the name as typed when it exists (see resolveFileName).
int startProgram(Session& session, std::string_view tail, std::string_view typedTail = {});

}  // namespace kintaly::shell
