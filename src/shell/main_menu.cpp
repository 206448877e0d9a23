#include "shell/main_menu.hpp"

#include <array>

#include "browse/family_list.hpp"
#include "browse/name_list.hpp"
#include "browse/record_viewer.hpp"
#include "browse/search.hpp"
#include "console/cell_screen.hpp"
#include "console/keyboard.hpp"
#include "loader/person_table.hpp"
#include "reports/age_analysis.hpp"
#include "reports/marriage_analysis.hpp"
#include "reports/months_analysis.hpp"
#include "screen/screen_kit.hpp"
#include "shell/extra_menu.hpp"
#include "shell/file_summary.hpp"
#include "shell/help_viewer.hpp"

namespace kintaly::shell {

using namespace console;
using namespace kit;

namespace {

constexpr int menuRow = 10;

constexpr std::array<MenuEntry, 11> entries = {{
    {12, 5, "", "Q", "uit Program", 'Q', nullptr, false},
    {12, 40, "", "H", "elp ", 'H', showHelp, false},
    {13, 5, "List ", "I", "ndividual", 'I', onTable<browse::showIndividualRecord>, false},
    {13, 40, "List ", "N", "ames", 'N', onTable<browse::showNameList>, false},
    {14, 5, "", "A", "ge Statistics Report", 'A', withRecords<reports::showAgeAnalysis>, false},
    {14, 40, "", "M", "arriage Statistics Report", 'M', withRecords<reports::showMarriageAnalysis>,
     false},
    {15, 5, "", "F", "amily List", 'F', onTable<browse::showFamilyList>, false},
    {15, 40, "M", "o", "nth Statistics", 'O', withRecords<reports::showMonthsAnalysis>, false},
    {16, 5, "", "S", "earch", 'S', onTable<browse::runSearch>, false},
    {16, 40, "", "E", "xtra Statistics", 'E', showExtraMenu, true},
    {17, 5, "", "L", "oad New GEDCOM Data File", 'L', nullptr, false},
}};

}  // namespace

std::span<const MenuEntry> menuEntries() {
    return entries;
}

bool offered(const MenuEntry& e, const Session& session) {
    return !e.defaultOnly || session.reading != loader::Reading::literal;
}

const MenuEntry* findMenuEntry(std::string_view key, const Session& session) {
    for (const MenuEntry& e : entries)
        if (key.size() == 1 && key[0] == e.key && offered(e, session)) return &e;
    return nullptr;
}

void drawMenuEntries(Screen& screen, std::span<const MenuEntry> menu, const Session& session) {
    for (const MenuEntry& e : menu) {
        if (!offered(e, session)) continue;
        locate(screen, e.row, e.column);
        if (!e.before.empty()) printText(screen, e.before, Ending::stay);
        printHotKey(screen, e.hotKey);
        printText(screen, e.after, Ending::newline);
    }
}

std::string showMainMenu(Session& session) {
    Screen& screen = session.screen;
    clearScreen(screen);
    drawFileSummary(session);
    setColor(screen, colour::yellow);
    locate(screen, menuRow, 5);
    printText(screen, "Enter Your Choice:", Ending::newline);
    drawMenuEntries(screen, entries, session);
    std::string choice;
    while (choice.empty()) {
        drawClock(screen);
        choice = upperKey(pollKey());
    }
    if (choice == "Q") {
        drawTitleScreen(screen, titleOf(session));
        printText(screen, "Program Over.", Ending::newline);
        endProgram();
    }
    return choice;
}

}  // namespace kintaly::shell
