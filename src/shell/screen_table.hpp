#pragma once
// Every screen once: its menu key and entry, its print-mode name, the readings it exists in,
// what draws it and what gives its figures as data. The menus, print mode, --help, the data
// output, the bash completion (through --list-screens), the bench and the tests are made from it;
// adding a screen is a row here and its functions.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "shell/figure_data.hpp"
#include "shell/program.hpp"

namespace kintaly::shell {

enum class Menu : std::uint8_t { none, main, extra };

// Where a menu draws an entry and the key that chooses it.
struct MenuEntry {
    int row = 0;
    int column = 0;
    std::string_view before = {};  // yellow text in front of the hot key
    std::string_view hotKey = {};  // shown in 13 on 0
    std::string_view after = {};
    char key = 0;  // the capital that chooses it
};

using Figures = void (*)(const DataRequest& request, const model::PersonTable& t, FigureOut& out);

struct ScreenRow {
    std::string_view printName;  // as --print names it ("record=N"); empty for Q and L
    Menu menu = Menu::none;
    MenuEntry entry = {};
    bool defaultOnly = false;             // the default reading only: not offered with --classic
    void (*run)(Session&) = nullptr;      // nullptr for Q, L and the summary, drawn by the flow
    Figures figures = nullptr;            // nullptr: no data output
    void (*printed)(Session&) = nullptr;  // what print mode runs, when not `run`
    // What --classic runs and gives as data, where the first versions' screen is a function of
    // its own.
    void (*classic)(Session&) = nullptr;
    Figures classicFigures = nullptr;
    bool document = false;  // print mode writes it as one HTML file (--format html), no pages
};

std::span<const ScreenRow> screenTable();

// The row of a print-mode name (record=12 finds "record=N"); nullptr for none.
const ScreenRow* screenNamed(std::string_view what);
// The row a menu's key chooses in a session (upper-case key); nullptr for none.
const ScreenRow* screenOfKey(Menu menu, std::string_view key, const Session& session);
// What a row runs in a reading (in print mode, `printing`): its classic screen where it has one,
// what print mode runs where that differs, else its screen; nullptr for none.
using Runner = void (*)(Session&);
Runner runnerOf(const ScreenRow& row, bool literal, bool printing = false);
// What gives a row's figures as data in a reading; nullptr for none.
Figures figuresOf(const ScreenRow& row, bool literal);
// Whether a session offers the row: with the literal rules, the first versions' screens only.
bool offered(const ScreenRow& row, const Session& session);
// The print-mode names ("summary, age, ... or places"), and the part before "=" of one.
std::string printNameList(std::string_view lastSeparator = " or ");
std::string_view plainName(std::string_view printName);

// Draws a menu's entries, each with its hot key.
void drawMenuEntries(console::Screen& screen, Menu menu, const Session& session);

}  // namespace kintaly::shell
