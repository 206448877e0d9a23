#pragma once
// Moving through a paged list both ways (default reading): next and previous page, first and
// last, a letter's page, and a highlight over the persons of a page that Enter opens. The keys
// are in one table, which the prompt line and the help text are made from (a test checks the
// help).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/cell_screen.hpp"

namespace kintaly::kit {

enum class PageMove {
    next,
    previous,
    first,
    last,
    up,
    down,
    open,
    letter,
    number,
    reorder,
    own,
    quit
};

// A key of the default reading's screens: where it works, the key, what it does. The help's
// "Moving around" page is checked against this table; the menus' keys are their entry tables.
struct KeyBinding {
    std::string_view where;
    std::string_view keys;
    std::string_view does;
};
inline constexpr KeyBinding keyTable[] = {
    {"lists", "PgDn, Space", "the next page (so does any key not listed here)"},
    {"lists", "PgUp, b", "the page before"},
    {"lists", "Home", "the first page"},
    {"lists", "End", "the last page"},
    {"lists", "Up, Down", "move the highlight over the persons of the page"},
    {"lists", "Enter", "open the highlighted person's record"},
    {"lists", "a number, Enter", "open the record of that number"},
    {"name and family lists", "a letter", "the first page with a surname of that letter"},
    {"name list", "o", "file order or alphabetical order"},
    {"lists", "Q, Esc", "leave the list"},
    {"record", "Up and Down", "choose a spouse, parent or child"},
    {"record", "Backspace", "back along the records opened (the last 50)"},
    {"record", "A", "the person's ancestors by generation"},
    {"record", "D", "the person's descendants by generation"},
    {"record", "R", "how the person of a record number typed is related to this one"},
    {"record", "T", "the person's timeline"},
    {"record", "P", "the person's pedigree chart: parents, grandparents, great-grandparents"},
    {"pedigree chart", "arrow keys", "move between the boxes"},
    {"pedigree chart", "Enter", "make the chosen person the root"},
    {"pedigree chart", "Backspace", "back to the root before"},
    {"reports", "arrow keys", "choose a figure; Enter lists its persons"},
    {"data checks", "X", "mark the highlighted finding checked, or not"},
    {"data checks", "H", "hide or show the findings marked checked"},
};

// Where a person stands on a page: rows, and the columns the highlight covers.
struct Spot {
    int row, rows = 1;
    int firstColumn = 1, lastColumn = 80;
};

// A paged list as the browser needs it. drawPage draws page p (from 0) and returns where each
// person it shows stands, leaving the cursor where the prompt goes.
struct PagedList {
    std::function<long long()> pages;
    std::function<std::vector<Spot>(long long page)> drawPage;
    // The page of the first entry whose surname starts with the letter, -1 for none; unset
    // when the list has no letter jump.
    // The letter comes folded as text::foldedKey folds it ("é" and "É" as "e").
    std::function<long long(std::string_view letter)> pageOfLetter;
    // Opens the record of the line-th person of page p; unset when the list names no persons.
    std::function<void(long long page, int line)> open;
    // Opens a record by number (1 to the persons of the file); false for no such record.
    std::function<bool(long long number)> openNumber;
    // The largest number openNumber takes, for the digits it may be typed with (0: up to 12).
    long long largestNumber = 0;
    // Switches the order of the list (o); unset when it has one order.
    std::function<void()> reorder;
    // Keys of the list's own (upper case), and what each does to the line-th entry of page p;
    // the page is drawn again after.
    std::string_view ownKeys;
    std::string_view ownKeysText;  // for the prompt: ", X checks, H hides"
    std::function<void(char key, long long page, int line)> onOwnKey;
};

// The prompt line for a list with or without persons to open and letters to jump by.
std::string pagerPromptText(bool persons, bool letters, bool reorder = false,
                            std::string_view own = {});

// Shows the list from its first page until Q or Esc (or a key past the last page); returns
// whether Q ended it.
bool browsePages(console::Screen& screen, const PagedList& list);

// A figure of a report to choose with the arrow keys: where it stands on the screen.
// chooseFigure highlights the first, moves with the arrows (Left and Right along a row, Up and
// Down to the nearest figure of the row above or below) and returns the index Enter chose, or
// -1 for Q and any other key, which leave the report as they always did.
int chooseFigure(console::Screen& screen, const std::vector<Spot>& figures, int start = 0);
inline constexpr std::string_view figurePrompt =
    "Arrows choose a figure, Enter lists its persons, Q or any other key leaves ";
// A drawn report's figures in turn: the prompt where the drawing left the cursor, a figure
// chosen, its persons listed (listPersons), the report drawn again (redraw), until Q or any
// other key leaves.
void browseFigures(console::Screen& screen, const std::vector<Spot>& figures,
                   const std::function<void(int figure)>& listPersons,
                   const std::function<void()>& redraw);

// The highlight of a person's spot: the background turned cyan (blue again when off).
void highlight(console::Screen& screen, const Spot& spot, bool on);

}  // namespace kintaly::kit
