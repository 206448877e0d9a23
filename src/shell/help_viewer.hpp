#pragma once
namespace kintaly::shell {

struct Session;

inline constexpr int helpPageLines = 18;

// Pages the help file, 18 lines a page, under the title screen.
void showHelp(Session& session);

}  // namespace kintaly::shell
