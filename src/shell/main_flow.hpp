#pragma once
// The program's flow after start-up: file-name prompt, load, menu loop and the one error trap.
#include <string_view>

#include "screen/screen_kit.hpp"

namespace kintaly::shell {

enum class FlowState { askFileName, loadFile, menuLoop };

FlowState askFileName();
FlowState loadFile();
FlowState menuLoop();
// Reports a failure: a missing file goes back to the prompt, anything else ends the program.
FlowState handleFailure(int code);

// Runs the states from `first` until the program ends; returns the exit status.
int runFlow(FlowState first, bool helpFirst = false);

// The title box's file and person count: the classic screens show the name as typed, however
// long; the others the loaded file's base name, cut to the 15 columns before "Number of persons
// in file:". Installed as the screen kit's title source.
kit::TitleText titleOfTheLoadedFile();
void installTitle();

// How long a message that the next screen would cover at once stays readable.
inline constexpr int messageHoldMillis = 1500;

}  // namespace kintaly::shell
