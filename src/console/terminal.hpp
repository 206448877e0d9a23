#pragma once
// The real terminal: shows the cell screen through ncursesw and feeds keys, clock and beep to
// the console hooks. Only this file knows about curses.
namespace kintaly::console::terminal {

// Takes over the terminal and installs the hooks. False when standard input or output is no
// terminal.
bool start();
// Gives the terminal back and leaves the last screen visible in it.
void stop();

}  // namespace kintaly::console::terminal
