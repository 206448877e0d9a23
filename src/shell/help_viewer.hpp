#pragma once
// The help viewer: the help text, 18 lines a page.
#include <string>
#include <vector>

namespace kintaly::shell {

struct Session;

inline constexpr int helpPageLines = 18;

// Pages the help file, 18 lines a page, under the title screen.
void showHelp(Session& session);

// Whether one of the places holds a help file the viewer can show.
bool helpFileFound(const std::vector<std::string>& places);

}  // namespace kintaly::shell
