#include "console/keyboard.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "console/cell_screen.hpp"
#include "text/basic_error.hpp"
#include "text/charset.hpp"
#include "text/cp437.hpp"
#include "text/program_end.hpp"
#include "text/text_ops.hpp"
#include "text/text_width.hpp"

namespace kintaly::console {

using namespace text;

namespace {

constexpr std::size_t longestAnswer = 255;
constexpr char enterKey = '\r', backspaceKey = 8, escapeKey = 27;

}  // namespace

Hooks quietHooks() {
    Hooks h;
    h.waitKey = [] { return std::string(); };
    h.now = [] { return ClockReading{}; };
    h.beep = [] {};
    h.present = [] {};
    h.progress = [] {};
    h.hold = [](int) {};
    h.idle = [] {};
    return h;
}

std::string extendedKey(char code) {
    return std::string(1, '\0') + code;
}

std::string pollKey(Screen& screen) {
    screen.hooks.present();
    return screen.hooks.waitKey();
}

std::string inputLine(Screen& screen, std::string_view prompt) {
    struct Typing {
        Screen& screen;
        explicit Typing(Screen& s) : screen(s) { screen.typing = true; }
        ~Typing() { screen.typing = false; }
        Typing(const Typing&) = delete;
        Typing& operator=(const Typing&) = delete;
    } whileTyping{screen};
    for (;;) {
        printText(screen, prompt, Ending::stay);
        printText(screen, "? ", Ending::stay);
        std::string answer;
        std::vector<std::pair<int, int>> typedAt;  // cell of each echoed character, for backspace
        std::vector<std::size_t> typedLength;      // the answer's length before each
        std::vector<int> typedWidth;               // and the cells it took
        for (;;) {
            screen.hooks.present();
            std::string key = screen.hooks.waitKey();
            if (key.empty()) {
                screen.hooks.idle();
                continue;
            }
            char c = key[0];
            if (c == '\0') continue;  // extended keys do not edit
            if (key.size() > 1) {     // a letter beyond ASCII, in UTF-8
                if (static_cast<unsigned char>(c) < 0xC0) continue;
                if (!screen.typedUtf8) {
                    std::size_t i = 0;
                    char32_t point = nextPoint(key, i);
                    int byte = cp437Byte(point);
                    char plain = byte < 0 ? cp437Of(point) : static_cast<char>(byte);
                    if (plain == '?') continue;
                    key.assign(1, plain);
                    c = plain;
                }
            }
            if (c == enterKey || c == '\n') break;
            auto eraseLast = [&] {
                auto [r, col] = typedAt.back();
                typedAt.pop_back();
                answer.resize(typedLength.back());
                typedLength.pop_back();
                screen.row = r;
                screen.column = col;
                printText(screen, typedWidth.back() == 2 ? "  " : " ", Ending::stay);
                typedWidth.pop_back();
                screen.row = r;
                screen.column = col;
            };
            if (c == backspaceKey || c == 127) {
                if (!answer.empty()) eraseLast();
            } else if (c == escapeKey) {
                while (!answer.empty()) eraseLast();
            } else if (static_cast<unsigned char>(c) >= 32 && answer.size() < longestAnswer) {
                if (screen.column > screenColumns) printText(screen, "", Ending::newline);
                typedAt.emplace_back(screen.row, screen.column);
                typedLength.push_back(answer.size());
                typedWidth.push_back(key.size() > 1 ? std::max(1, textWidth(key)) : 1);
                answer += key;
                if (screen.typedUtf8)
                    printUtf8(screen, key, Ending::stay);
                else
                    printText(screen, key, Ending::stay);
            }
        }
        printText(screen, "", Ending::newline);
        if (answer.find(',') == std::string::npos) return std::string(trimBlanks(answer));
        printText(screen, "Redo from start", Ending::newline);
    }
}

void beep(Screen& screen) {
    screen.hooks.beep();
}

ClockReading localTime() {
    static std::time_t cachedAt = -1;
    static ClockReading cached;
    std::time_t t = std::time(nullptr);
    if (t != cachedAt) {  // localtime_r is costly: once a second is enough
        cachedAt = t;
        std::tm local{};
        localtime_r(&t, &local);
        cached = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour,        local.tm_min,     local.tm_sec};
    }
    return cached;
}

std::string timeText(const Screen& screen) {
    ClockReading t = screen.hooks.now();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
    return buf;
}

std::string dateText(const Screen& screen) {
    ClockReading t = screen.hooks.now();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.month % 100, t.day % 100, t.year % 10000);
    return buf;
}

void endProgram() {
    throw ProgramEnd{0};
}

}  // namespace kintaly::console
