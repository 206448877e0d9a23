#pragma once
#include <string>
#include <vector>

namespace kintaly::shell {

inline constexpr int helpPageLines = 18;

// Pages the help file, 18 lines a page, under the title screen.
void showHelp();

// Where the help file is looked for, in order: the current folder, beside the program, the
// installed data folder. Set by main; tests put their own.
std::vector<std::string>& helpFilePlaces();

}  // namespace kintaly::shell
