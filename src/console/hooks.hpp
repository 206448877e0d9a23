#pragma once
// Keys, clock, beep and the terminal refresh come in through the hooks each screen holds (the
// session's screen, given them by the terminal or by print mode), so every screen runs against
// the cell screen alone in tests, with scripted keys and a fixed clock.
#include <functional>
#include <string>

namespace kintaly::console {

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

// No keys, a fixed clock, no terminal: what a screen has until its session gives it more.
Hooks quietHooks();

}  // namespace kintaly::console
