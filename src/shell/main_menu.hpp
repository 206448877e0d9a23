#pragma once
#include <span>
#include <string>
#include <string_view>

#include "browse/record_family.hpp"
#include "screen/paged_lines.hpp"
#include "shell/program.hpp"

namespace kintaly::shell {

// A screen drawn from the loaded table, run on the session's screen.
template <void (*show)(console::Screen&, const loader::PersonTable&)>
void onTable(Session& session) {
    show(session.screen, session.table);
}

// A screen that names persons, given the way to open their records.
template <void (*show)(console::Screen&, const loader::PersonTable&, const kit::RecordOpener&)>
void withRecords(Session& session) {
    show(session.screen, session.table, [&session](long long slot) {
        if (slot < 1 || slot > session.table.personTotal) return false;
        browse::openRecord(session.screen, session.table, slot);
        return true;
    });
}

// One command of the main menu: where it is drawn, its hot key and what it runs.
struct MenuEntry {
    int row;
    int column;
    std::string_view before;  // yellow text in front of the hot key
    std::string_view hotKey;  // shown in 13 on 0
    std::string_view after;
    char key;               // the capital that chooses it
    void (*run)(Session&);  // nullptr for Q and L, which the flow handles
    bool defaultOnly;       // shown and chosen only in the default reading, not with --classic
};

// The entries a session's menu has: with the literal rules those of the first versions only.
bool offered(const MenuEntry& e, const Session& session);
std::span<const MenuEntry> menuEntries();
const MenuEntry* findMenuEntry(std::string_view key, const Session& session);
// Draws a menu's entries, each with its hot key.
void drawMenuEntries(console::Screen& screen, std::span<const MenuEntry> entries,
                     const Session& session);

// Draws the menu under the file summary and waits for one key (upper-cased); Q ends the
// program here with "Program Over.".
std::string showMainMenu(Session& session);

}  // namespace kintaly::shell
