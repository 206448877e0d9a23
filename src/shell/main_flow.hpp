#pragma once
// The program's flow after start-up: file-name prompt, load, menu loop and the one error trap.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/keyboard.hpp"
#include "shell/program.hpp"

namespace kintaly::shell {

enum class FlowState { askFileName, loadFile, menuLoop };

FlowState askFileName(Session& session);
FlowState loadFile(Session& session);
FlowState menuLoop(Session& session);
// Reports a failure: a missing file goes back to the prompt, anything else ends the program.
FlowState handleFailure(Session& session, int code);

// Runs the states from `first` until the program ends; returns the exit status.
int runFlow(Session& session, FlowState first, bool helpFirst = false);

// Reads a file into t by the session's reading, its progress on row 10 and the clock.
void readWithProgress(Session& session, model::PersonTable& t, const std::string& path);

// After a load (default reading): who is probably living, counted from the session's
// SOURCE_DATE_EPOCH when it is set, else from the clock; with --private they are kept private in
// the table.
void markProbablyLiving(Session& session);
// The same for any table of the structured reading, from `today` (a Julian Day Number), on up
// to `threads` threads.
void markLiving(model::PersonTable& t, std::int32_t today, const model::RangeSettings& ranges,
                bool keepPrivate, unsigned threads = 1);

// How long a message that the next screen would cover at once stays readable.
inline constexpr int messageHoldMillis = 1500;

}  // namespace kintaly::shell
