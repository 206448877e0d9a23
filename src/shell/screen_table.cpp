/*
 * Holds the one constant table of screens: each row joins a print name, a place and key in a menu,
 * and the functions that show the screen or give its figures. Drawing a menu, finding the screen
 * of a key, finding one by name and listing the names all walk this table, so they agree with each
 * other. The adapters before it bring functions with different parameters to the two shapes a row
 * holds: one taking the session, one taking a request, the person table and a sink. Selectors
 * after it choose between the default, classic and print forms, and a null result means there is
 * none.
 */
#include "shell/screen_table.hpp"

#include <array>
#include <vector>

#include "browse/family_list.hpp"
#include "browse/kinship_view.hpp"
#include "browse/name_list.hpp"
#include "browse/pedigree_chart.hpp"
#include "browse/record_viewer.hpp"
#include "browse/search.hpp"
#include "browse/timeline_view.hpp"
#include "console/cell_screen.hpp"
#include "console/keyboard.hpp"
#include "kit/screen_kit.hpp"
#include "reports/age_analysis.hpp"
#include "reports/century_table.hpp"
#include "reports/check_data.hpp"
#include "reports/check_rules.hpp"
#include "reports/check_screen.hpp"
#include "reports/family_stats.hpp"
#include "reports/marriage_analysis.hpp"
#include "reports/months_analysis.hpp"
#include "reports/name_counts.hpp"
#include "reports/place_counts.hpp"
#include "reports/record_holders.hpp"
#include "shell/compare_flow.hpp"
#include "shell/extra_menu.hpp"
#include "shell/file_summary.hpp"
#include "shell/help_viewer.hpp"
#include "shell/html_report.hpp"
#include "shell/main_menu.hpp"
#ifdef KINTALY_TRIAL_HEADER
#include KINTALY_TRIAL_HEADER
#endif

namespace kintaly::shell {

namespace {

// The second menu as print mode shows it: as it waits for its first key.
void extraMenuPage(Session& session) {
    // Drawing alone would print nothing, because print mode collects a page when the screen waits
    // for a key. The one wait here brings that about, and its key is dropped.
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
    // Print mode fills printedPersons before it runs a screen. Without it at(0) throws instead of
    // reading past the end.
    browse::openRecord(session.screen, session.table, session.printedPersons.at(0));
}

// A screen of the person (or the two persons) a print-mode name names.
template <void (*show)(console::Screen&, const model::PersonTable&, long long,
                       const kit::RecordOpener&)>
void ofPrintedPerson(Session& session) {
    // The function shown is a template argument, so each use makes a plain function whose address
    // can stand in the constant table, with nothing captured.
    show(session.screen, session.table, session.printedPersons.at(0), recordOpener(session));
}
void printRelationship(Session& session) {
    // The order is that of the name: relation=1,52 passes 1 and then 52, and needs both entries in
    // printedPersons.
    browse::showRelationship(session.screen, session.table, session.printedPersons.at(0),
                             session.printedPersons.at(1), recordOpener(session));
}

// A screen's data function, given what the request names.
template <void (*data)(const model::PersonTable&, kit::FigureOut&)>
void ofTable(const DataRequest&, const model::PersonTable& t, FigureOut& out) {
    // Leaves the request aside: these figures depend on the table alone.
    data(t, out);
}
template <void (*data)(const model::PersonTable&, kit::FigureOut&, unsigned)>
void onThreads(const DataRequest& request, const model::PersonTable& t, FigureOut& out) {
    // Hands on the number of threads the request allows; the other adapters do not pass it.
    data(t, out, request.threads);
}
template <void (*data)(const model::PersonTable&, long long, kit::FigureOut&)>
void ofRecord(const DataRequest& request, const model::PersonTable& t, FigureOut& out) {
    // The record number has been checked against the file by print mode before this is called.
    data(t, request.record, out);
}
template <void (*data)(const model::PersonTable&, int, const std::string&, kit::FigureOut&)>
void ofSearch(const DataRequest& request, const model::PersonTable& t, FigureOut& out) {
    data(t, request.searchField, request.searchText, out);
}
void relationOf(const DataRequest& request, const model::PersonTable& t, FigureOut& out) {
    browse::relationData(t, request.record, request.other, out);
}
// The findings the request brings (the report runs the checks once for two tables), else new.
template <void (*data)(const DataRequest&, const model::PersonTable&, const reports::CheckFigures&,
                       FigureOut&)>
void withFindings(const DataRequest& request, const model::PersonTable& t, FigureOut& out) {
    // With findings in the request no check runs again, so they must have been made from this same
    // table.
    if (request.findings) return data(request, t, *request.findings, out);
    // A fresh run counts from the request's day, not from a clock of its own, so the figures
    // follow SOURCE_DATE_EPOCH as the screens do. Its findings need to last only until data
    // returns.
    data(request, t, reports::checkData(t, request.today, checkSettingsOf(request)), out);
}
void checkList(const DataRequest& request, const model::PersonTable& t,
               const reports::CheckFigures& found, FigureOut& out) {
    // Findings marked as checked are still among those found; hideChecked goes on to the list,
    // which gets the marks' folder as well.
    reports::checkListData(t, found, out, checkSettingsOf(request), request.hideChecked,
                           request.marksFolder);
}
void checkKindList(const DataRequest& request, const model::PersonTable& t,
                   const reports::CheckFigures& found, FigureOut& out) {
    // Unlike the list of findings, the list of kinds is not told of hideChecked.
    reports::checkKindData(t, found, out, checkSettingsOf(request), request.marksFolder);
}

// Short names for the rows below. Inside this namespace main is a menu, not the program's entry.
constexpr Menu main = Menu::main, extra = Menu::extra;

// In the order --help lists them; each menu draws its entries at their places.
constexpr ScreenRow rows[] = {
    {.printName = "summary", .figures = ofTable<summaryData>},
    {.printName = "age",
     .menu = main,
     .entry = {.row = 14, .column = 5, .hotKey = "A", .after = "ge Statistics Report", .key = 'A'},
     .run = withRecords<reports::showAgeAnalysis>,
     .figures = ofTable<reports::ageData>,
     .classic = onTable<reports::showClassicAgeAnalysis>,
     .classicFigures = ofTable<reports::classicAgeData>},
    {.printName = "marriage",
     .menu = main,
     .entry =
         {.row = 14, .column = 40, .hotKey = "M", .after = "arriage Statistics Report", .key = 'M'},
     .run = withRecords<reports::showMarriageAnalysis>,
     .figures = ofTable<reports::marriageData>,
     .classic = onTable<reports::showClassicMarriageAnalysis>,
     .classicFigures = ofTable<reports::classicMarriageData>},
    {.printName = "months",
     .menu = main,
     .entry = {.row = 15,
               .column = 40,
               .before = "M",
               .hotKey = "o",
               .after = "nth Statistics",
               .key = 'O'},
     .run = withRecords<reports::showMonthsAnalysis>,
     .figures = ofTable<reports::monthData>,
     .classic = onTable<reports::showClassicMonthsAnalysis>,
     .classicFigures = ofTable<reports::classicMonthData>},
    {.printName = "families",
     .menu = main,
     .entry = {.row = 15, .column = 5, .hotKey = "F", .after = "amily List", .key = 'F'},
     .run = onTable<browse::showFamilyList>,
     .figures = ofTable<browse::familyListData>,
     .classic = onTable<browse::showClassicFamilyList>,
     .classicFigures = ofTable<browse::classicFamilyListData>},
    {.printName = "names",
     .menu = main,
     .entry =
         {.row = 13, .column = 40, .before = "List ", .hotKey = "N", .after = "ames", .key = 'N'},
     .run = onTable<browse::showNameList>,
     .figures = ofTable<browse::nameListData>,
     .classic = onTable<browse::showClassicNameList>},
    {.printName = "help",
     .menu = main,
     .entry = {.row = 12, .column = 40, .hotKey = "H", .after = "elp ", .key = 'H'},
     .run = showHelp},
    {.printName = "record=N",
     .menu = main,
     .entry = {.row = 13,
               .column = 5,
               .before = "List ",
               .hotKey = "I",
               .after = "ndividual",
               .key = 'I'},
     .run = onTable<browse::showIndividualRecord>,
     .figures = ofRecord<browse::recordData>,
     .printed = printRecord,
     .classic = onTable<browse::showClassicRecord>,
     .classicFigures = ofRecord<browse::classicRecordData>},
    {.printName = "search=F:TEXT",
     .menu = main,
     .entry = {.row = 16, .column = 5, .hotKey = "S", .after = "earch", .key = 'S'},
     .run = onTable<browse::runSearch>,
     .figures = ofSearch<browse::searchData>,
     .classic = onTable<browse::runClassicSearch>,
     .classicFigures = ofSearch<browse::classicSearchData>},
    {.printName = "extra",
     .menu = main,
     .entry = {.row = 16, .column = 40, .hotKey = "E", .after = "xtra Statistics", .key = 'E'},
     .defaultOnly = true,
     .run = showExtraMenu,
     .printed = extraMenuPage},
    {.printName = "centuries",
     .menu = extra,
     .entry = {.row = 10, .column = 40, .hotKey = "C", .after = "entury Tables", .key = 'C'},
     .defaultOnly = true,
     .run = withRecords<reports::showCenturyTable>,
     .figures = ofTable<reports::centuryData>},
    {.printName = "surnames",
     .menu = extra,
     .entry = {.row = 11, .column = 5, .hotKey = "S", .after = "urnames", .key = 'S'},
     .defaultOnly = true,
     .run = withRecords<reports::showSurnames>,
     .figures = ofTable<reports::surnameData>},
    {.printName = "givennames",
     .menu = extra,
     .entry = {.row = 11, .column = 40, .hotKey = "G", .after = "iven Names", .key = 'G'},
     .defaultOnly = true,
     .run = withRecords<reports::showGivenNames>,
     .figures = ofTable<reports::givenNameData>},
    {.printName = "familystats",
     .menu = extra,
     .entry = {.row = 12, .column = 5, .hotKey = "F", .after = "amily Statistics", .key = 'F'},
     .defaultOnly = true,
     .run = withRecords<reports::showFamilyStatistics>,
     .figures = ofTable<reports::familyStatisticsData>},
    {.printName = "records",
     .menu = extra,
     .entry = {.row = 12, .column = 40, .hotKey = "R", .after = "ecords", .key = 'R'},
     .defaultOnly = true,
     .run = withRecords<reports::showRecords>,
     .figures = onThreads<reports::recordHolderData>},
    {.printName = "checks",
     .menu = extra,
     .entry = {.row = 13, .column = 5, .hotKey = "D", .after = "ata Checks", .key = 'D'},
     .defaultOnly = true,
     .run = runDataChecks,
     .figures = withFindings<checkList>},
    {.printName = "checkkinds",
     .defaultOnly = true,
     .run = runCheckKinds,
     .figures = withFindings<checkKindList>},
    {.printName = "places",
     .menu = extra,
     .entry = {.row = 13, .column = 40, .hotKey = "P", .after = "laces", .key = 'P'},
     .defaultOnly = true,
     .run = withRecords<reports::showPlaces>,
     .figures = ofTable<reports::placeData>},
    {.printName = "ancestors=N",
     .defaultOnly = true,
     .figures = ofRecord<browse::ancestorData>,
     .printed = ofPrintedPerson<browse::showAncestors>},
    {.printName = "descendants=N",
     .defaultOnly = true,
     .figures = ofRecord<browse::descendantData>,
     .printed = ofPrintedPerson<browse::showDescendants>},
    {.printName = "relation=A,B",
     .defaultOnly = true,
     .figures = relationOf,
     .printed = printRelationship},
    {.printName = "timeline=N",
     .defaultOnly = true,
     .figures = ofRecord<browse::timelineData>,
     .printed = ofPrintedPerson<browse::showTimeline>},
    {.printName = "pedigree=N",
     .defaultOnly = true,
     .figures = ofRecord<browse::pedigreeData>,
     .printed = ofPrintedPerson<browse::showPedigree>},
    {.printName = "compare=OTHER",
     .menu = extra,
     .entry = {.row = 14,
               .column = 5,
               .before = "Compare With ",
               .hotKey = "A",
               .after = "nother File",
               .key = 'A'},
     .defaultOnly = true,
     .run = runComparison,
     .figures = comparisonFigures},
    {.printName = "report",
     .menu = extra,
     .entry = {.row = 14, .column = 40, .hotKey = "W", .after = "eb Page Report", .key = 'W'},
     .defaultOnly = true,
     .run = writeReportPage,
     .document = true},
    {.printName = "",
     .menu = main,
     .entry = {.row = 12, .column = 5, .hotKey = "Q", .after = "uit Program", .key = 'Q'}},
    {.printName = "",
     .menu = main,
     .entry =
         {.row = 17, .column = 5, .hotKey = "L", .after = "oad New GEDCOM Data File", .key = 'L'}},
    {.printName = "",
     .menu = extra,
     .entry = {.row = 10, .column = 5, .hotKey = "Q", .after = "uit to Main Menu", .key = 'Q'}},
#ifdef KINTALY_TRIAL_ROW  // a build that tries a new screen: one more row (tests/trial)
    KINTALY_TRIAL_ROW,
#endif
};

}  // namespace

// The array is static and constant, so the span and pointers to its rows hold for the whole run.
std::span<const ScreenRow> screenTable() {
    return rows;
}

// "ancestors=N" gives "ancestors", and "places" comes back whole. The result is a view into the
// argument and lives no longer than its text.
std::string_view plainName(std::string_view printName) {
    std::size_t equals = printName.find('=');
    return equals == std::string_view::npos ? printName : printName.substr(0, equals);
}

// A row that takes a value matches by its name and the equals sign, any other by the whole text.
// So "records" does not find record=N, "search" without a value finds nothing, and search=2:Ann
// finds its row with the value still unchecked.
const ScreenRow* screenNamed(std::string_view what) {
    for (const ScreenRow& r : rows) {
        // Rows without a print name, such as those for quitting and loading, exist for the menus.
        // Without this line an empty name would match the first of them.
        if (r.printName.empty()) continue;
        bool takesValue = r.printName.find('=') != std::string_view::npos;
        std::string_view name = plainName(r.printName);
        if (takesValue ? what.starts_with(std::string(name) + "=") : what == name) return &r;
    }
    return nullptr;
}

// The classic form goes before the print form: with the literal rules record=N runs the screen
// that asks for a number, and print mode types it. A row with no classic form falls back to its
// other functions. The result is null for a row such as summary, which print mode takes as the
// main menu.
Runner runnerOf(const ScreenRow& row, bool literal, bool printing) {
    if (literal && row.classic) return row.classic;
    return printing && row.printed ? row.printed : row.run;
}

// Falls back in the same way: names has a classic screen but no classic figures, so both readings
// share one function. For help and extra, which have no figures, the result is null, and the
// caller must test for it.
Figures figuresOf(const ScreenRow& row, bool literal) {
    return literal && row.classicFigures ? row.classicFigures : row.figures;
}

// Hides the rows marked defaultOnly under the literal rules. The menus' drawing and their keys
// both ask here, so an entry that is not drawn cannot be chosen either.
bool offered(const ScreenRow& row, const Session& session) {
    return !row.defaultOnly || session.reading != loader::Reading::literal;
}

// The menu is part of the search because letters repeat: S is the search in the main menu and the
// surnames in the extra one. A key of several bytes, or none, finds nothing. The comparison is
// exact and the keys here are capitals, so a small letter has to be raised before the call.
const ScreenRow* screenOfKey(Menu menu, std::string_view key, const Session& session) {
    for (const ScreenRow& r : rows)
        if (r.menu == menu && key.size() == 1 && key[0] == r.entry.key && offered(r, session))
            return &r;
    return nullptr;
}

std::string printNameList(std::string_view lastSeparator) {
    // The names are gathered first because the separator depends on how many are still to come,
    // and rows without a name must not count.
    std::vector<std::string_view> names;
    for (const ScreenRow& r : rows)
        if (!r.printName.empty()) names.push_back(r.printName);
    std::string list;
    // Names before the last two are followed by a comma, the last but one by lastSeparator and the
    // last by nothing: three names with " or " give "a, b or c". A single name gets no separator.
    for (std::size_t i = 0; i < names.size(); ++i)
        list += std::string(names[i]) + (i + 2 < names.size()   ? std::string(", ")
                                         : i + 1 < names.size() ? std::string(lastSeparator)
                                                                : std::string());
    return list;
}

// Draws each entry at the place its row gives, so the order of the table does not change the look
// of a menu.
void drawMenuEntries(console::Screen& screen, Menu menu, const Session& session) {
    using namespace console;
    using namespace text;
    for (const ScreenRow& r : rows) {
        if (r.menu != menu || !offered(r, session)) continue;
        const MenuEntry& e = r.entry;
        locate(screen, e.row, e.column);
        // The text before the hot key leaves the cursor on the line so that the three parts join:
        // "List ", "N" and "ames" read List Names. Most entries begin with their hot key and have
        // nothing to print here.
        if (!e.before.empty()) printText(screen, e.before, Ending::stay);
        kit::printHotKey(screen, e.hotKey);
        printText(screen, e.after, Ending::newline);
    }
}

}  // namespace kintaly::shell
