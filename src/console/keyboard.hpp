#pragma once
// Keys, clock, beep and the terminal refresh come in through these hooks, so every screen runs
// against the cell screen alone in tests, with scripted keys and a fixed clock.
#include <functional>
#include <string>
#include <string_view>

namespace kintaly::console {

struct Screen;

struct ClockReading {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    bool operator==(const ClockReading&) const = default;
};

struct Hooks {
    // The next key, or "" when the next second of the clock begins first. Extended keys come as
    // character 0 and the scan code.
    std::function<std::string()> waitKey;
    std::function<ClockReading()> now;
    std::function<void()> beep;
    // Shows the cell screen now (before a wait).
    std::function<void()> present;
    // Shows the cell screen at a bounded rate during long work; called every few thousand lines.
    std::function<void()> progress;
    // Shows the screen and pauses about millis, or until a key is typed; the key is kept.
    std::function<void(int millis)> hold;
    // Called while a line is typed and the clock second changes.
    std::function<void()> idle;
};

Hooks& hooks();
void resetHooks();  // quiet defaults: no keys, a fixed clock, no terminal

// Scan codes of the extended keys.
namespace scanCode {
inline constexpr char f1 = 59, home = 71, up = 72, pageUp = 73, left = 75, right = 77, end = 79,
                      down = 80, pageDown = 81, insert = 82, del = 83;
}
std::string extendedKey(char code);

std::string pollKey();
std::string inputLine(Screen& screen, std::string_view prompt);
void beep();
// The local time, read cheaply enough to be asked once per line of a load.
ClockReading localTime();
std::string timeText();  // "HH:MM:SS"
std::string dateText();  // "MM-DD-YYYY"
[[noreturn]] void endProgram();

}  // namespace kintaly::console
