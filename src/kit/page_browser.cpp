/*
 * Runs the keyboard loops for lists shown a page at a time and for picking one figure on a screen.
 * browsePages draws a page and its prompt, readMove turns keys into one Answer, and applyMove
 * changes the Place or calls back into the list, then says whether to redraw, stay or leave.
 * browseFigures does the same for figures, with chooseFigure returning the one picked. The cursor
 * is shared state: both loops take its position after the prompt as the place to return to before
 * waiting for a key.
 */
#include "kit/page_browser.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "console/keyboard.hpp"
#include "kit/screen_kit.hpp"
#include "text/charset.hpp"
#include "text/text_width.hpp"

namespace kintaly::kit {

using namespace console;
using namespace text;

namespace {

// Only move is always set. letter holds the folded key for PageMove::letter but a single
// upper-case character for PageMove::own; number counts only for PageMove::number.
struct Answer {
    PageMove move;
    std::string letter = {};  // folded
    long long number = 0;
};

// A typed key that is a letter of any script.
bool isLetterKey(std::string_view key) {
    if (key.empty() || key[0] == '\0') return false;
    std::size_t at = 0;
    char32_t c = nextPoint(key, at);
    // nextPoint has moved past one character, so bytes left over mean the key is more than a
    // single letter.
    if (at != key.size()) return false;
    if (c < 0x80) return std::isalpha(static_cast<int>(c)) != 0;
    return isLetter(c);
}

// Waits for one move; digits are echoed after the prompt until Enter makes them a number. A
// digit past the most a record number has, or past the end of the row, beeps and is ignored.
Answer readMove(Screen& screen, bool persons, bool numbers, bool letters, bool reorder,
                std::size_t mostDigits, std::string_view ownKeys) {
    std::string digits;
    int promptRow = screen.row, promptColumn = screen.column;
    // Columns count from 1, so the prompt's own column is usable too: with 80 columns and the
    // prompt ending at 75, six digits fit.
    mostDigits = std::min<std::size_t>(
        mostDigits, static_cast<std::size_t>(std::max(0, screenColumns - promptColumn + 1)));
    for (;;) {
        drawClock(screen);
        std::string key = pollKey(screen);
        // Echoing and erasing start at the cursor, so it goes back to just after the last digit
        // whatever the clock and the polling did to it.
        screen.row = promptRow;
        screen.column = promptColumn;
        if (key.empty()) continue;  // the clock's next second
        // A zero byte followed by a scan code marks a key without a character.
        if (key[0] == '\0' && key.size() == 2) {
            switch (key[1]) {
                case scanCode::pageDown:
                    return {PageMove::next};
                case scanCode::pageUp:
                    return {PageMove::previous};
                case scanCode::home:
                    return {PageMove::first};
                case scanCode::end:
                    return {PageMove::last};
                case scanCode::up:
                case scanCode::left:  // along the figures of a table's row too
                    return {persons ? PageMove::up : PageMove::previous};
                case scanCode::down:
                case scanCode::right:
                    return {persons ? PageMove::down : PageMove::next};
                default:
                    return {PageMove::next};
            }
        }
        char c = key[0];
        // Digits are taken before the own keys and letters, so a list that opens numbers cannot
        // use a digit as an own key.
        if (numbers && c >= '0' && c <= '9' && key.size() == 1) {
            if (digits.size() >= mostDigits) {
                beep(screen);
                continue;
            }
            digits += c;
            printText(screen, std::string_view(&c, 1), Ending::stay);
            promptColumn = screen.column;
            continue;
        }
        // Overwrites the last digit with a blank; the next turn sets the cursor back onto it. With
        // no digits typed the key falls through to the tests below.
        if ((c == 8 || c == 127) && !digits.empty()) {
            digits.pop_back();
            --promptColumn;
            screen.column = promptColumn;
            printText(screen, " ", Ending::stay);
            continue;
        }
        if (c == '\r' || c == '\n') {
            if (!digits.empty()) return {PageMove::number, {}, std::stoll(digits)};
            return {persons ? PageMove::open : PageMove::next};
        }
        // These fixed keys are tested before own keys and letters, so typing q or b never jumps to
        // that letter.
        if (c == 27 || c == 'q' || c == 'Q') return {PageMove::quit};
        if (c == 'b' || c == 'B') return {PageMove::previous};
        if (c == ' ') return {PageMove::next};
        if (reorder && c == 'o') return {PageMove::reorder};  // capital O jumps to O
        // The typed key is raised to upper case before the search, so ownKeys has to list its
        // letters in upper case. The size test keeps out the first byte of a longer UTF-8
        // character. An own key wins over a jump to the same letter.
        if (char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            key.size() == 1 && upper != 0 && ownKeys.find(upper) != std::string_view::npos)
            return {PageMove::own, std::string(1, upper)};
        if (letters && isLetterKey(key)) return {PageMove::letter, foldedKey(key)};
        return {PageMove::next};
    }
}

}  // namespace

std::string pagerPromptText(bool persons, bool letters, bool reorder, std::string_view own) {
    std::string text = "PgDn/Space, PgUp/b, Home, End";
    if (persons) text += ", Enter opens";
    if (letters) text += ", a-z jumps";
    if (reorder) text += ", o sorts";
    text += own;
    // The closing blank separates the prompt from the digits readMove echoes after it.
    return text + ", Q quits ";
}

// Changes only the background, and switching off paints blue instead of restoring what was there,
// so a spot has to lie on blue. Parts below or right of the screen are skipped; the start of the
// spot is not checked.
void highlight(Screen& screen, const Spot& spot, bool on) {
    for (int r = spot.row; r < spot.row + spot.rows && r <= screenRows; ++r)
        for (int c = spot.firstColumn; c <= spot.lastColumn && c <= screenColumns; ++c)
            screen.at(r, c).bg = static_cast<std::uint8_t>(on ? colour::highlight : colour::blue);
}

// Returns the index of the figure chosen with Enter, or -1 for an empty list or any key that is
// neither Enter nor an arrow. Left and right follow the order of the vector, up and down the
// position on the screen.
int chooseFigure(Screen& screen, const std::vector<Spot>& figures, int start) {
    if (figures.empty()) return -1;
    int at = std::clamp(start, 0, static_cast<int>(figures.size()) - 1);
    int endRow = screen.row, endColumn = screen.column;
    // The figure of another row nearest in column to the one chosen.
    auto nearest = [&](int rowStep) {
        const Spot& from = figures[static_cast<std::size_t>(at)];
        int best = at, bestDistance = 1 << 20, bestRow = 0;
        for (std::size_t i = 0; i < figures.size(); ++i) {
            // Multiplying by rowStep makes distances in the wanted direction positive: going up
            // from row 10, row 8 gives (8 - 10) * -1 = 2, and row 12 gives -2 and is skipped.
            int dRow = (figures[i].row - from.row) * rowStep;
            if (dRow <= 0) continue;
            int distance = std::abs(figures[i].firstColumn - from.firstColumn);
            // The nearer row wins first and the column only breaks ties, so from row 10, column
            // 40, a figure at row 8, column 50 beats one at row 6, column 40. bestRow 0 means none
            // found yet; if that remains, the choice stays put.
            if (bestRow == 0 || dRow < bestRow || (dRow == bestRow && distance < bestDistance)) {
                best = static_cast<int>(i);
                bestRow = dRow;
                bestDistance = distance;
            }
        }
        return best;
    };
    for (;;) {
        highlight(screen, figures[static_cast<std::size_t>(at)], true);
        screen.row = endRow;
        screen.column = endColumn;
        drawClock(screen);
        std::string key = pollKey(screen);
        screen.row = endRow;
        screen.column = endColumn;
        // Unlit before at changes, so the old figure is cleared and no highlight is left behind on
        // return.
        highlight(screen, figures[static_cast<std::size_t>(at)], false);
        if (key.empty()) continue;
        if (key.size() == 2 && key[0] == '\0') {
            int last = static_cast<int>(figures.size()) - 1;
            switch (key[1]) {
                case scanCode::left:
                    at = std::max(0, at - 1);
                    continue;
                case scanCode::right:
                    at = std::min(last, at + 1);
                    continue;
                case scanCode::up:
                    at = nearest(-1);
                    continue;
                case scanCode::down:
                    at = nearest(1);
                    continue;
                default:
                    return -1;
            }
        }
        if (key == "\r" || key == "\n") return at;
        return -1;
    }
}

void browseFigures(Screen& screen, const std::vector<Spot>& figures,
                   const std::function<void(int figure)>& listPersons,
                   const std::function<void()>& redraw) {
    int promptRow = screen.row, promptColumn = screen.column;
    // figure lives across the turns, so after a list of persons the highlight returns to the
    // figure it was opened from. The prompt is printed again because redraw comes after it.
    for (int figure = 0;;) {
        locate(screen, promptRow, promptColumn);
        setColor(screen, colour::pagerBlink);
        printText(screen, figurePrompt, Ending::stay);
        setColor(screen, colour::yellow, colour::blue);
        figure = chooseFigure(screen, figures, figure);
        if (figure < 0) return;
        listPersons(figure);
        redraw();
    }
}

namespace {

// Where a list stands: its page and the person highlighted on it.
struct Place {
    long long page = 0;
    int line = 0;
};

constexpr int lastLine = 1 << 20;  // clamped to the last person of the page

// samePage only moves the highlight, newPage calls drawPage again; leaveQuit and leaveEnd become
// browsePages' true and false.
enum class After { samePage, newPage, leaveQuit, leaveEnd };

// What a move does to the place on a page of `lines` persons.
After applyMove(Screen& screen, const PagedList& list, const Answer& a, int lines, Place& at) {
    switch (a.move) {
        case PageMove::up:
            if (at.line > 0) {
                --at.line;
                return After::samePage;
            }
            if (at.page == 0) return After::samePage;
            --at.page;
            // The previous page's length is unknown until it is drawn; browsePages then clamps
            // this, to 19 on a page of 20 persons.
            at.line = lastLine;
            return After::newPage;
        case PageMove::down:
            if (at.line + 1 < lines) {
                ++at.line;
                return After::samePage;
            }
            if (at.page + 1 >= list.pages()) return After::samePage;
            ++at.page;
            at.line = 0;
            return After::newPage;
        case PageMove::open:
            if (lines > 0) list.open(at.page, at.line);
            return After::newPage;  // the same page again, the same line highlighted
        case PageMove::number:
            // The page is drawn again even when the number is not found, which also clears the
            // echoed digits.
            if (!list.openNumber(a.number)) beep(screen);
            return After::newPage;
        case PageMove::quit:
            return After::leaveQuit;
        case PageMove::next:
            // Paging past the last page leaves the list, while stepping down from its last person
            // stays there.
            if (at.page + 1 >= list.pages()) return After::leaveEnd;
            at = {at.page + 1, 0};
            return After::newPage;
        case PageMove::previous:
            at = {std::max(0LL, at.page - 1), 0};
            return After::newPage;
        case PageMove::first:
            at = {0, 0};
            return After::newPage;
        case PageMove::last:
            at = {std::max(0LL, list.pages() - 1), 0};
            return After::newPage;
        case PageMove::reorder:
            list.reorder();
            at = {0, 0};
            return After::newPage;
        case PageMove::letter:
            if (long long p = list.pageOfLetter(a.letter); p >= 0) {
                at = {p, 0};
            } else {
                beep(screen);
            }
            return After::newPage;
        case PageMove::own:
            list.onOwnKey(a.letter[0], at.page, at.line);
            // The callback may have shortened the list: on page 4 with 3 pages left, the place
            // becomes page 2. The line is clamped after drawing.
            at.page = std::min(at.page, std::max(0LL, list.pages() - 1));
            return After::newPage;
    }
    return After::newPage;
}

}  // namespace

bool browsePages(Screen& screen, const PagedList& list) {
    // A callback that is not set switches off its keys in readMove and its words in the prompt, so
    // applyMove never calls an empty one of these four.
    bool persons = static_cast<bool>(list.open);
    bool letters = static_cast<bool>(list.pageOfLetter);
    bool reorder = static_cast<bool>(list.reorder);
    bool numbers = static_cast<bool>(list.openNumber);
    // A largest number of 4321 allows four digits; without one the limit is 12.
    std::size_t mostDigits =
        list.largestNumber > 0 ? std::to_string(list.largestNumber).size() : std::size_t{12};
    Place at;
    for (;;) {
        // drawPage has to leave the cursor where the prompt goes, since the prompt is printed
        // right there.
        std::vector<Spot> rows = list.drawPage(at.page);
        setColor(screen, colour::pagerBlink);
        printText(screen, pagerPromptText(persons, letters, reorder, list.ownKeysText),
                  Ending::stay);
        setColor(screen, colour::yellow, colour::blue);
        int endRow = screen.row, endColumn = screen.column;
        auto lines = static_cast<int>(rows.size());
        at.line = std::clamp(at.line, 0, std::max(0, lines - 1));
        for (After after = After::samePage; after == After::samePage;) {
            bool lit = persons && !rows.empty();
            if (lit) highlight(screen, rows[static_cast<std::size_t>(at.line)], true);
            screen.row = endRow;
            screen.column = endColumn;
            Answer a =
                readMove(screen, persons, numbers, letters, reorder, mostDigits, list.ownKeys);
            // Uses the old line, so it must run before applyMove changes it.
            if (lit) highlight(screen, rows[static_cast<std::size_t>(at.line)], false);
            after = applyMove(screen, list, a, lines, at);
            if (after == After::leaveQuit) return true;
            if (after == After::leaveEnd) return false;
        }
    }
}

}  // namespace kintaly::kit
