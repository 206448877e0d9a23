/*
 * Connects one cell screen to a real terminal through curses. Starting checks the terminal and
 * locale, installs signal handlers, enters curses mode and fills the screen's hooks with the
 * functions here; from then on the screens reach the keyboard and display through those hooks.
 * Drawing copies the whole grid to curses, and keys come back as short strings. Termination
 * signals are only noted when they arrive and acted on at the next wait or progress call. Stopping
 * leaves curses mode, and a second stop does nothing.
 */
#include "console/terminal.hpp"

#ifndef _XOPEN_SOURCE_EXTENDED
// Must stand before curses.h, which declares the wide-character calls used below, such as get_wch
// and setcchar, on this condition.
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>
#include <langinfo.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <chrono>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <exception>
#include <string>
#include <utility>

#include "console/cell_screen.hpp"
#include "console/keyboard.hpp"
#include "console/screen_text.hpp"
#include "console/terminal_output.hpp"
#include "text/charset.hpp"
#include "text/cp437.hpp"

namespace kintaly::console::terminal {

using namespace text;

namespace {

constexpr int progressFramesPerSecond = 30;

// Zero while no signal waits. This type is one a handler may write while the main code reads it.
volatile std::sig_atomic_t pendingSignal = 0;
// True from a successful newterm until stop, so endwin is not called for a terminal that curses
// never took over.
bool running = false;
const Screen* shown = nullptr;  // the screen the terminal shows, given at start
std::chrono::steady_clock::time_point lastPresent;

// A signal can interrupt curses halfway through an update, so the handler leaves all terminal work
// to checkSignal.
void onSignal(int sig) {
    pendingSignal = sig;
}

void onCrash(int sig) {
    if (running) endwin();  // best effort: the process is going down anyway
    // With the default action back, raising the signal again ends the process with the status, and
    // the core dump if enabled, of the original crash.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

bool largeEnough() {
    return LINES >= screenRows && COLS >= screenColumns;
}

short pairOf(int fg, int bg) {
    int base = fg & 15;
    if (!brightColours) base &= 7;
    // Pair 0 belongs to curses, so numbering starts at 1: foreground 15 on background 7 is 1 + 120
    // + 7 = 128.
    return static_cast<short>(1 + base * 8 + (bg & 7));
}

void setUpColours() {
    if (!has_colors() || start_color() == ERR) return;
    colours = true;
    // Sixteen foregrounds on eight backgrounds need pairs 1 to 128, so 129 with pair 0. This must
    // be settled before the loop, as pairOf depends on it.
    brightColours = COLORS >= 16 && COLOR_PAIRS >= 1 + 16 * 8;
    int foregrounds = brightColours ? 16 : 8;
    for (int fg = 0; fg < foregrounds; ++fg)
        for (int bg = 0; bg < 8; ++bg)
            init_pair(pairOf(fg, bg), static_cast<short>(cursesColour[fg & 7] + (fg >= 8 ? 8 : 0)),
                      cursesColour[bg]);
}

void drawEnlargeRequest() {
    erase();
    mvaddstr(0, 0, "Please make the terminal at least 80 columns by 25 rows.");
    std::string now = "It is now " + std::to_string(COLS) + " by " + std::to_string(LINES) + ".";
    mvaddstr(1, 0, now.c_str());
    refresh();
}

void present() {
    // Noted for each draw, whoever asked for it, so progress counts its interval from the latest
    // one.
    lastPresent = std::chrono::steady_clock::now();
    if (!largeEnough()) {
        drawEnlargeRequest();
        return;
    }
    const Screen& s = *shown;
    for (int r = 1; r <= screenRows; ++r) {
        for (int c = 1; c <= screenColumns; ++c) {
            const Cell& cell = s.at(r, c);
            attr_t attr = A_NORMAL;
            if (cell.fg >= 16) attr |= A_BLINK;
            // With only eight colours, pairOf drops the bright bit and bold stands in for it.
            if (!brightColours && (cell.fg & 8)) attr |= A_BOLD;
            short pair = colours ? pairOf(cell.fg, cell.bg) : 0;
            if (!utf8) {
                if (chtype line = lineGlyph(cell.ch)) {
                    mvaddch(r - 1, c - 1, line | attr | static_cast<chtype>(COLOR_PAIR(pair)));
                    continue;
                }
            }
            if (cell.ch == wideTail) {
                // Drawn with the character before it, unless the locale could not show that.
                if (utf8 || c == 1 || shownGlyph(s.at(r, c - 1).ch) != U'?') continue;
            }
            char32_t written = cell.ch == wideTail ? U'?' : shownGlyph(cell.ch);
            // Room for the letter, its four marks and the closing zero that setcchar needs.
            std::array<wchar_t, cellMarks + 2> glyph{static_cast<wchar_t>(written)};
            for (std::size_t m = 0; utf8 && m < cellMarks && cell.marks[m]; ++m)
                glyph[m + 1] = static_cast<wchar_t>(cell.marks[m]);
            cchar_t cc;
            if (setcchar(&cc, glyph.data(), attr, pair, nullptr) == ERR) {
                glyph[1] = 0;  // a mark curses will not draw on a cell: the letter alone
                setcchar(&cc, glyph.data(), attr, pair, nullptr);
            }
            mvadd_wch(r - 1, c - 1, &cc);
        }
    }
    // Column 81, a waiting wrap, has no place on the terminal, so the cursor is shown on column
    // 80.
    int row = s.row, column = s.column > screenColumns ? screenColumns : s.column;
    move(row - 1, column - 1);
    refresh();
}

[[noreturn]] void endBySignal(int sig) {
    stop();
    std::signal(sig, SIG_DFL);
    // Dying by the signal itself lets the parent process see the true cause. The exit below is the
    // fallback, with the shell's usual code: 143 for signal 15.
    std::raise(sig);
    std::_Exit(128 + sig);
}

void checkSignal() {
    if (pendingSignal) endBySignal(pendingSignal);
}

void progress() {
    // Checked even when no frame is due, so Ctrl-C can end a long load.
    checkSignal();
    // Callers come every few thousand lines, so the time can be asked each call.
    if (std::chrono::steady_clock::now() - lastPresent >=
        std::chrono::milliseconds(1000 / progressFramesPerSecond))
        present();
}

int millisToNextSecond() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    // The result runs from 1 to 1000: 250 ms into a second it is 750. It cannot be 0, which would
    // make get_wch return at once.
    return static_cast<int>(1000 - ts.tv_nsec / 1000000);
}

// Curses keys and the scan codes they come as.
constexpr std::pair<int, char> namedKeys[] = {
    {KEY_UP, scanCode::up},        {KEY_DOWN, scanCode::down},      {KEY_LEFT, scanCode::left},
    {KEY_RIGHT, scanCode::right},  {KEY_HOME, scanCode::home},      {KEY_END, scanCode::end},
    {KEY_PPAGE, scanCode::pageUp}, {KEY_NPAGE, scanCode::pageDown}, {KEY_IC, scanCode::insert},
    {KEY_DC, scanCode::del},
};

std::string translate(int kind, wint_t ch) {
    if (kind == KEY_CODE_YES) {
        for (auto [curses, code] : namedKeys)
            if (ch == static_cast<wint_t>(curses)) return extendedKey(code);
        if (ch == KEY_BACKSPACE) return "\b";
        if (ch == KEY_ENTER) return "\r";
        // F1 to F10 have consecutive numbers on both sides, so F3 becomes 59 + 2 = 61; F11 and F12
        // do not continue that run.
        if (ch >= static_cast<wint_t>(KEY_F(1)) && ch <= static_cast<wint_t>(KEY_F(10)))
            return extendedKey(static_cast<char>(scanCode::f1 + (ch - KEY_F(1))));
        if (ch == static_cast<wint_t>(KEY_F(11))) return extendedKey(static_cast<char>(133));
        if (ch == static_cast<wint_t>(KEY_F(12))) return extendedKey(static_cast<char>(134));
        // An empty string makes waitKey go on waiting, so a key without a translation is ignored.
        return {};
    }
    if (ch == '\n' || ch == '\r') return "\r";
    if (ch == 127 || ch == 8) return "\b";
    if (ch < 32) return std::string(1, static_cast<char>(ch));
    // A letter beyond ASCII comes in UTF-8; the line editor takes it as the screen's letters.
    if (ch < 0x80) return std::string(1, static_cast<char>(ch));
    // The result has two bytes or more, which is how inputLine tells such a letter from a plain
    // key.
    std::string utf8;
    appendUtf8(utf8, static_cast<char32_t>(ch));
    return utf8;
}

std::string waitKey() {
    for (;;) {
        checkSignal();
        // Set anew on each round, so a resize or an ignored key does not push back the turn of the
        // second.
        timeout(millisToNextSecond());
        wint_t ch = 0;
        int kind = get_wch(&ch);
        // A signal also ends get_wch with ERR, so it is checked before ERR is taken for the clock.
        checkSignal();
        if (kind == ERR) return {};  // the next second began
        if (kind == KEY_CODE_YES && ch == KEY_RESIZE) {
            // Makes the next refresh repaint the whole terminal, whose contents after a resize are
            // uncertain.
            clear();
            present();
            continue;
        }
        // Only the request to enlarge the window is visible now, so keys typed blindly are
        // dropped.
        if (!largeEnough()) continue;
        std::string key = translate(kind, ch);
        if (!key.empty()) return key;
    }
}

// A key typed during the pause ends it and is kept, so a burst of keys is not slowed down.
void hold(int millis) {
    present();
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
    for (;;) {
        checkSignal();
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        until - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) return;
        timeout(static_cast<int>(left));
        wint_t ch = 0;
        int kind = get_wch(&ch);
        // Either the time is up or a signal came; the top of the loop tells which.
        if (kind == ERR) continue;
        if (kind == KEY_CODE_YES) {
            if (ch == KEY_RESIZE) continue;  // the next wait redraws
            // Function keys and characters share number ranges, so each kind goes back through its
            // own call and the next get_wch reports the same kind.
            ungetch(static_cast<int>(ch));
        } else {
            unget_wch(static_cast<wchar_t>(ch));
        }
        return;
    }
}

// The user's locale, so the terminal gets the bytes it expects. A locale that is not installed
// (usual on a fresh machine) is C.UTF-8 when its name says UTF-8, as every Debian has that one;
// any other is said once, with what to set.
void useLocale() {
    if (!std::setlocale(LC_ALL, "")) {
        std::string name;
        // The order in which the C library consults them, an empty one counting as unset, so the
        // message names the setting that took effect.
        for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"})
            if (const char* v = std::getenv(variable); v && *v) {
                name = v;
                break;
            }
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        bool saysUtf8 =
            lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
        if (!saysUtf8 || !std::setlocale(LC_ALL, "C.UTF-8")) {
            std::setlocale(LC_ALL, "C");
            std::fprintf(stderr,
                         "kintaly: the locale '%s' is not installed, so letters outside ASCII "
                         "lose their accents; set LANG=C.UTF-8 or install that locale\n",
                         name.c_str());
        }
    }
    // Asks the locale now in force, not the name in the environment. This has to be known before
    // curses starts, as curses follows the locale too.
    const char* codeset = nl_langinfo(CODESET);
    utf8 = codeset && std::strcmp(codeset, "UTF-8") == 0;
}

}  // namespace

// Returns an empty string on success, otherwise the reason for failing. The screen is kept by
// pointer and must outlive the session.
std::string start(Screen& screen) {
    shown = &screen;
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        return "needs a terminal on standard input and output (see kintaly --help)";
    useLocale();
    if (std::string problem = terminalProblem(); !problem.empty()) return problem;
    struct sigaction sa {};
    // The flags stay zero, without SA_RESTART, so a signal interrupts a waiting read instead of
    // being noticed only at the next key.
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
    struct sigaction crash {};
    crash.sa_handler = onCrash;
    crash.sa_flags = static_cast<int>(SA_RESETHAND);
    sigemptyset(&crash.sa_mask);
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE}) sigaction(sig, &crash, nullptr);
    // An uncaught exception would otherwise leave the terminal in curses mode, with its message
    // lost there.
    std::set_terminate([] {
        if (running) endwin();
        std::abort();
    });

    // Curses waits this many milliseconds after Esc for the rest of a key sequence; its usual wait
    // of a second would make a lone Esc feel stuck.
    set_escdelay(25);
    // Unlike initscr, which exits the program on failure, newterm returns null and lets the caller
    // report it.
    if (!newterm(nullptr, stdout, stdin)) return "the terminal could not be set up";
    running = true;
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    // The forms xterm, VT220, PuTTY, rxvt and the Linux console send, whatever TERM's entry
    // lists: a sequence the entry lacks would reach the screens as Esc and letters.
    static constexpr std::pair<const char*, int> keyForms[] = {
        {"\033[H", KEY_HOME},   {"\033OH", KEY_HOME}, {"\033[1~", KEY_HOME},
        {"\033[7~", KEY_HOME},  {"\033[F", KEY_END},  {"\033OF", KEY_END},
        {"\033[4~", KEY_END},   {"\033[8~", KEY_END}, {"\033[5~", KEY_PPAGE},
        {"\033[6~", KEY_NPAGE}, {"\033[2~", KEY_IC},  {"\033[3~", KEY_DC},
        {"\033[A", KEY_UP},     {"\033[B", KEY_DOWN}, {"\033[C", KEY_RIGHT},
        {"\033[D", KEY_LEFT},   {"\033OA", KEY_UP},   {"\033OB", KEY_DOWN},
        {"\033OC", KEY_RIGHT},  {"\033OD", KEY_LEFT},
    };
    for (auto [form, key] : keyForms)
        if (key_defined(form) == 0) define_key(form, key);
    intrflush(stdscr, FALSE);
    setUpColours();
    curs_set(1);

    // Starts from hooks that do nothing, so `idle`, which is not set below, can still be called.
    screen.hooks = quietHooks();
    Hooks& h = screen.hooks;
    h.waitKey = waitKey;
    h.now = localTime;
    // The leading :: picks the curses beep, not the console function of that name.
    h.beep = [] { ::beep(); };
    h.present = present;
    h.progress = progress;
    h.hold = hold;
    return {};
}

void stop() {
    if (!running) return;
    // Cleared before endwin, so a crash inside it does not make onCrash call it again.
    running = false;
    endwin();
    leaveLastScreen(*shown);
}

}  // namespace kintaly::console::terminal
