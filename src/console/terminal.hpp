#pragma once
// The real terminal: shows the cell screen through ncursesw and feeds keys, clock and beep to
// the console hooks. Only this file knows about curses.
#include <string>

namespace kintaly::console {
struct Screen;
}

namespace kintaly::console::terminal {

// Takes over the terminal to show screen and gives the screen the terminal's keys, clock, beep and
// refresh. Empty on success, else what stands in the way, in a sentence for the user: no
// terminal, TERM unset or unknown, a terminal that cannot place the cursor.
std::string start(Screen& screen);
// Gives the terminal back and leaves the last screen visible in it.
void stop();

}  // namespace kintaly::console::terminal
