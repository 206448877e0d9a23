#include "shell/screen_table.hpp"

#include <array>
#include <vector>

#include "browse/family_list.hpp"
#include "browse/kinship_view.hpp"
#include "browse/name_list.hpp"
#include "browse/record_viewer.hpp"
#include "browse/search.hpp"
#include "browse/timeline_view.hpp"
#include "console/cell_screen.hpp"
#include "console/keyboard.hpp"
#include "reports/age_analysis.hpp"
#include "reports/century_table.hpp"
#include "reports/data_checks.hpp"
#include "reports/family_stats.hpp"
#include "reports/marriage_analysis.hpp"
#include "reports/months_analysis.hpp"
#include "reports/name_counts.hpp"
#include "reports/place_counts.hpp"
#include "reports/record_holders.hpp"
#include "screen/screen_kit.hpp"
#include "shell/extra_menu.hpp"
#include "shell/help_viewer.hpp"
#include "shell/main_menu.hpp"

namespace kintaly::shell {

namespace {

// The second menu as print mode shows it: as it waits for its first key.
void extraMenuPage(Session& session) {
    drawExtraMenu(session);
    console::pollKey(session.screen);
}

// The data checks with the session's settings.
void runDataChecks(Session& session) {
    reports::showDataChecks(session.screen, session.table, recordOpener(session),
                            session.checkSettings, &session.checkMarks, session.hideChecked);
}

// Every kind of data check with its setting and count (print mode).
void runCheckKinds(Session& session) {
    reports::showCheckKinds(session.screen, session.table, session.checkSettings,
                            session.checkMarks);
}

// record=N in print mode: the record page (its first page is all it shows).
void printRecord(Session& session) {
    browse::openRecord(session.screen, session.table, session.printedPersons.at(0));
}

// A screen of the person (or the two persons) a print-mode name names.
template <void (*show)(console::Screen&, const loader::PersonTable&, long long,
                       const kit::RecordOpener&)>
void ofPrintedPerson(Session& session) {
    show(session.screen, session.table, session.printedPersons.at(0), recordOpener(session));
}
void printRelationship(Session& session) {
    browse::showRelationship(session.screen, session.table, session.printedPersons.at(0),
                             session.printedPersons.at(1), recordOpener(session));
}

constexpr Menu main = Menu::main, extra = Menu::extra;

// In the order --help lists them; each menu draws its entries at their places.
// clang-format off
constexpr std::array<ScreenRow, 25> rows = {{
    {"summary",       Menu::none, {},                                                    false, nullptr, figures::summary},
    {"age",           main,  {14, 5,  "",      "A", "ge Statistics Report", 'A'},        false, withRecords<reports::showAgeAnalysis>, figures::age, nullptr, onTable<reports::showClassicAgeAnalysis>, figures::classicAge},
    {"marriage",      main,  {14, 40, "",      "M", "arriage Statistics Report", 'M'},   false, withRecords<reports::showMarriageAnalysis>, figures::marriage, nullptr, onTable<reports::showClassicMarriageAnalysis>, figures::classicMarriage},
    {"months",        main,  {15, 40, "M",     "o", "nth Statistics", 'O'},              false, withRecords<reports::showMonthsAnalysis>, figures::months, nullptr, onTable<reports::showClassicMonthsAnalysis>, figures::classicMonths},
    {"families",      main,  {15, 5,  "",      "F", "amily List", 'F'},                  false, onTable<browse::showFamilyList>, figures::families, nullptr, onTable<browse::showClassicFamilyList>, figures::classicFamilies},
    {"names",         main,  {13, 40, "List ", "N", "ames", 'N'},                        false, onTable<browse::showNameList>, figures::names, nullptr, onTable<browse::showClassicNameList>},
    {"help",          main,  {12, 40, "",      "H", "elp ", 'H'},                        false, showHelp, nullptr},
    {"record=N",      main,  {13, 5,  "List ", "I", "ndividual", 'I'},                   false, onTable<browse::showIndividualRecord>, figures::record, printRecord, onTable<browse::showClassicRecord>, figures::classicRecord},
    {"search=F:TEXT", main,  {16, 5,  "",      "S", "earch", 'S'},                       false, onTable<browse::runSearch>, figures::search, nullptr, onTable<browse::runClassicSearch>, figures::classicSearch},
    {"extra",         main,  {16, 40, "",      "E", "xtra Statistics", 'E'},             true,  showExtraMenu, nullptr, extraMenuPage},
    {"centuries",     extra, {10, 40, "",      "C", "entury Tables", 'C'},               true,  withRecords<reports::showCenturyTable>, figures::centuries},
    {"surnames",      extra, {11, 5,  "",      "S", "urnames", 'S'},                     true,  withRecords<reports::showSurnames>, figures::surnames},
    {"givennames",    extra, {11, 40, "",      "G", "iven Names", 'G'},                  true,  withRecords<reports::showGivenNames>, figures::givenNames},
    {"familystats",   extra, {12, 5,  "",      "F", "amily Statistics", 'F'},            true,  withRecords<reports::showFamilyStatistics>, figures::familyStatistics},
    {"records",       extra, {12, 40, "",      "R", "ecords", 'R'},                      true,  withRecords<reports::showRecords>, figures::records},
    {"checks",        extra, {13, 5,  "",      "D", "ata Checks", 'D'},                  true,  runDataChecks, figures::checks},
    {"checkkinds",    Menu::none, {},                                                    true,  runCheckKinds, figures::checkKinds},
    {"places",        extra, {13, 40, "",      "P", "laces", 'P'},                       true,  withRecords<reports::showPlaces>, figures::places},
    {"ancestors=N",   Menu::none, {},                                                    true,  nullptr, figures::ancestors, ofPrintedPerson<browse::showAncestors>},
    {"descendants=N", Menu::none, {},                                                    true,  nullptr, figures::descendants, ofPrintedPerson<browse::showDescendants>},
    {"relation=A,B",  Menu::none, {},                                                    true,  nullptr, figures::relation, printRelationship},
    {"timeline=N",    Menu::none, {},                                                    true,  nullptr, figures::timeline, ofPrintedPerson<browse::showTimeline>},
    {"",              main,  {12, 5,  "",      "Q", "uit Program", 'Q'},                 false, nullptr, nullptr},
    {"",              main,  {17, 5,  "",      "L", "oad New GEDCOM Data File", 'L'},    false, nullptr, nullptr},
    {"",              extra, {10, 5,  "",      "Q", "uit to Main Menu", 'Q'},            false, nullptr, nullptr},
}};
// clang-format on

}  // namespace

std::span<const ScreenRow> screenTable() {
    return rows;
}

std::string_view plainName(std::string_view printName) {
    std::size_t equals = printName.find('=');
    return equals == std::string_view::npos ? printName : printName.substr(0, equals);
}

const ScreenRow* screenNamed(std::string_view what) {
    for (const ScreenRow& r : rows) {
        if (r.printName.empty()) continue;
        bool takesValue = r.printName.find('=') != std::string_view::npos;
        std::string_view name = plainName(r.printName);
        if (takesValue ? what.starts_with(std::string(name) + "=") : what == name) return &r;
    }
    return nullptr;
}

Runner runnerOf(const ScreenRow& row, bool literal, bool printing) {
    if (literal && row.classic) return row.classic;
    return printing && row.printed ? row.printed : row.run;
}

Figures figuresOf(const ScreenRow& row, bool literal) {
    return literal && row.classicFigures ? row.classicFigures : row.figures;
}

bool offered(const ScreenRow& row, const Session& session) {
    return !row.defaultOnly || session.reading != loader::Reading::literal;
}

const ScreenRow* screenOfKey(Menu menu, std::string_view key, const Session& session) {
    for (const ScreenRow& r : rows)
        if (r.menu == menu && key.size() == 1 && key[0] == r.entry.key && offered(r, session))
            return &r;
    return nullptr;
}

std::string printNameList(std::string_view lastSeparator) {
    std::vector<std::string_view> names;
    for (const ScreenRow& r : rows)
        if (!r.printName.empty()) names.push_back(r.printName);
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i)
        list += std::string(names[i]) + (i + 2 < names.size()   ? std::string(", ")
                                         : i + 1 < names.size() ? std::string(lastSeparator)
                                                                : std::string());
    return list;
}

void drawMenuEntries(console::Screen& screen, Menu menu, const Session& session) {
    using namespace console;
    using namespace text;
    for (const ScreenRow& r : rows) {
        if (r.menu != menu || !offered(r, session)) continue;
        const MenuEntry& e = r.entry;
        locate(screen, e.row, e.column);
        if (!e.before.empty()) printText(screen, e.before, Ending::stay);
        kit::printHotKey(screen, e.hotKey);
        printText(screen, e.after, Ending::newline);
    }
}

}  // namespace kintaly::shell
