#pragma once
// The second menu, of the extra statistics (default reading only): one key for each screen, Q
// back to the main menu.
#include "shell/program.hpp"

namespace kintaly::shell {

// The menu under its banner, without waiting for a key.
void drawExtraMenu(Session& session);
// The menu and its keys until Q.
void showExtraMenu(Session& session);

}  // namespace kintaly::shell
