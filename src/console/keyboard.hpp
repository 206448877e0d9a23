#pragma once
// Keys, typed lines, beep and the clock, through the hooks of the screen they are asked on.
#include <string>
#include <string_view>

#include "console/hooks.hpp"

namespace kintaly::console {

struct Screen;

// Scan codes of the extended keys.
namespace scanCode {
inline constexpr char f1 = 59, home = 71, up = 72, pageUp = 73, left = 75, right = 77, end = 79,
                      down = 80, pageDown = 81, insert = 82, del = 83;
}
std::string extendedKey(char code);

// Shows the screen, then waits for the next key ("" when the next second begins first).
std::string pollKey(Screen& screen);
std::string inputLine(Screen& screen, std::string_view prompt);
void beep(Screen& screen);
// The local time, read cheaply enough to be asked once per line of a load.
ClockReading localTime();
std::string timeText(const Screen& screen);  // "HH:MM:SS", by the screen's clock
std::string dateText(const Screen& screen);  // "MM-DD-YYYY"
[[noreturn]] void endProgram();

}  // namespace kintaly::console
