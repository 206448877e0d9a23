/*
 * One constant table ties each screen to its menu place, its print name and its functions, and the
 * lookups after it search or walk that table. The small adapters in front give functions with
 * differing parameters the two pointer shapes a row can hold, taking the extra arguments from the
 * session or the data request. A caller finds a row by name or by key, then asks runnerOf or
 * figuresOf which pointer fits the reading, and has to allow for nullptr at both steps. Drawing a
 * menu and choosing from it go through the same offered test, so an entry hidden from a session
 * can't be chosen by its key.
 */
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
#include "shell/file_summary.hpp"
#include "shell/help_viewer.hpp"
#include "shell/main_menu.hpp"
#ifdef KINTALY_TRIAL_HEADER
#include KINTALY_TRIAL_HEADER
#endif

namespace kintaly::shell {

namespace {

// The second menu as print mode shows it: as it waits for its first key.
void extraMenuPage(Session& session) {
    // The result of the poll is dropped, so no entry is chosen from here.
    drawExtraMenu(session);
    console::pollKey(session.screen);
}

// The data checks with the session's settings.
void runDataChecks(Session& session) {
    // The marks go in by address, so the screen works on the session's own marks and not on a
    // copy.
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
    // The numbers must have been put in printedPersons before the runner is called: at(0) throws
    // std::out_of_range on an empty list.
    browse::openRecord(session.screen, session.table, session.printedPersons.at(0));
}

// A screen of the person (or the two persons) a print-mode name names.
template <void (*show)(console::Screen&, const loader::PersonTable&, long long,
                       const kit::RecordOpener&)>
void ofPrintedPerson(Session& session) {
    // The screen is a template argument, so each instance is a plain function without state and
    // fits the row's void (*)(Session&) pointer.
    show(session.screen, session.table, session.printedPersons.at(0), recordOpener(session));
}
// Needs two numbers in printedPersons, in the order they were given; with one, at(1) throws.
void printRelationship(Session& session) {
    browse::showRelationship(session.screen, session.table, session.printedPersons.at(0),
                             session.printedPersons.at(1), recordOpener(session));
}

// A screen's data function, given what the request names.
template <void (*data)(const loader::PersonTable&, kit::FigureOut&)>
void ofTable(const DataRequest&, const loader::PersonTable& t, FigureOut& out) {
    // The request is ignored: these figures depend on the table alone.
    data(t, out);
}
template <void (*data)(const loader::PersonTable&, long long, kit::FigureOut&)>
void ofRecord(const DataRequest& request, const loader::PersonTable& t, FigureOut& out) {
    // The record number is passed on as it came; whether such a person exists is left to the data
    // function.
    data(t, request.record, out);
}
template <void (*data)(const loader::PersonTable&, int, const std::string&, kit::FigureOut&)>
void ofSearch(const DataRequest& request, const loader::PersonTable& t, FigureOut& out) {
    data(t, request.searchField, request.searchText, out);
}
void relationOf(const DataRequest& request, const loader::PersonTable& t, FigureOut& out) {
    // Two record numbers are needed here, which none of the templates above passes on.
    browse::relationData(t, request.record, request.other, out);
}
// Returns a reference either to the request's own settings or to one static default set, so
// nothing is copied and the defaults outlive the call. The request's settings must stay alive as
// long as the reference is used.
const reports::CheckSettings& settingsOf(const DataRequest& request) {
    static const reports::CheckSettings defaults;
    return request.checkSettings ? *request.checkSettings : defaults;
}
// Written out because the settings, the hiding of checked findings and the date come from the
// request, which ofTable doesn't pass on.
void checkList(const DataRequest& request, const loader::PersonTable& t, FigureOut& out) {
    reports::checkListData(t, out, settingsOf(request), request.hideChecked, request.today);
}
// hideChecked isn't handed on here, so that field of a request has no effect on the list of kinds.
void checkKindList(const DataRequest& request, const loader::PersonTable& t, FigureOut& out) {
    reports::checkKindData(t, out, settingsOf(request), request.today);
}

// Short names for the menu column of the rows. A row lists its fields in the order of ScreenRow,
// and the ones it leaves out at the end become nullptr; a nullptr in the middle, as in the "age"
// row, holds the place of `printed` so that the classic functions land in their own fields. An
// entry is cut around its hot key: "M", "o", "nth Statistics" reads as Month Statistics and is
// chosen by 'O'.
constexpr Menu main = Menu::main, extra = Menu::extra;

// In the order --help lists them; each menu draws its entries at their places.
// clang-format off
constexpr ScreenRow rows[] = {
    {"summary",       Menu::none, {},                                                    false, nullptr, ofTable<summaryData>},
    {"age",           main,  {14, 5,  "",      "A", "ge Statistics Report", 'A'},        false, withRecords<reports::showAgeAnalysis>, ofTable<reports::ageData>, nullptr, onTable<reports::showClassicAgeAnalysis>, ofTable<reports::classicAgeData>},
    {"marriage",      main,  {14, 40, "",      "M", "arriage Statistics Report", 'M'},   false, withRecords<reports::showMarriageAnalysis>, ofTable<reports::marriageData>, nullptr, onTable<reports::showClassicMarriageAnalysis>, ofTable<reports::classicMarriageData>},
    {"months",        main,  {15, 40, "M",     "o", "nth Statistics", 'O'},              false, withRecords<reports::showMonthsAnalysis>, ofTable<reports::monthData>, nullptr, onTable<reports::showClassicMonthsAnalysis>, ofTable<reports::classicMonthData>},
    {"families",      main,  {15, 5,  "",      "F", "amily List", 'F'},                  false, onTable<browse::showFamilyList>, ofTable<browse::familyListData>, nullptr, onTable<browse::showClassicFamilyList>, ofTable<browse::classicFamilyListData>},
    {"names",         main,  {13, 40, "List ", "N", "ames", 'N'},                        false, onTable<browse::showNameList>, ofTable<browse::nameListData>, nullptr, onTable<browse::showClassicNameList>},
    {"help",          main,  {12, 40, "",      "H", "elp ", 'H'},                        false, showHelp, nullptr},
    {"record=N",      main,  {13, 5,  "List ", "I", "ndividual", 'I'},                   false, onTable<browse::showIndividualRecord>, ofRecord<browse::recordData>, printRecord, onTable<browse::showClassicRecord>, ofRecord<browse::classicRecordData>},
    {"search=F:TEXT", main,  {16, 5,  "",      "S", "earch", 'S'},                       false, onTable<browse::runSearch>, ofSearch<browse::searchData>, nullptr, onTable<browse::runClassicSearch>, ofSearch<browse::classicSearchData>},
    {"extra",         main,  {16, 40, "",      "E", "xtra Statistics", 'E'},             true,  showExtraMenu, nullptr, extraMenuPage},
    {"centuries",     extra, {10, 40, "",      "C", "entury Tables", 'C'},               true,  withRecords<reports::showCenturyTable>, ofTable<reports::centuryData>},
    {"surnames",      extra, {11, 5,  "",      "S", "urnames", 'S'},                     true,  withRecords<reports::showSurnames>, ofTable<reports::surnameData>},
    {"givennames",    extra, {11, 40, "",      "G", "iven Names", 'G'},                  true,  withRecords<reports::showGivenNames>, ofTable<reports::givenNameData>},
    {"familystats",   extra, {12, 5,  "",      "F", "amily Statistics", 'F'},            true,  withRecords<reports::showFamilyStatistics>, ofTable<reports::familyStatisticsData>},
    {"records",       extra, {12, 40, "",      "R", "ecords", 'R'},                      true,  withRecords<reports::showRecords>, ofTable<reports::recordHolderData>},
    {"checks",        extra, {13, 5,  "",      "D", "ata Checks", 'D'},                  true,  runDataChecks, checkList},
    {"checkkinds",    Menu::none, {},                                                    true,  runCheckKinds, checkKindList},
    {"places",        extra, {13, 40, "",      "P", "laces", 'P'},                       true,  withRecords<reports::showPlaces>, ofTable<reports::placeData>},
    {"ancestors=N",   Menu::none, {},                                                    true,  nullptr, ofRecord<browse::ancestorData>, ofPrintedPerson<browse::showAncestors>},
    {"descendants=N", Menu::none, {},                                                    true,  nullptr, ofRecord<browse::descendantData>, ofPrintedPerson<browse::showDescendants>},
    {"relation=A,B",  Menu::none, {},                                                    true,  nullptr, relationOf, printRelationship},
    {"timeline=N",    Menu::none, {},                                                    true,  nullptr, ofRecord<browse::timelineData>, ofPrintedPerson<browse::showTimeline>},
    {"",              main,  {12, 5,  "",      "Q", "uit Program", 'Q'},                 false, nullptr, nullptr},
    {"",              main,  {17, 5,  "",      "L", "oad New GEDCOM Data File", 'L'},    false, nullptr, nullptr},
    {"",              extra, {10, 5,  "",      "Q", "uit to Main Menu", 'Q'},            false, nullptr, nullptr},
#ifdef KINTALY_TRIAL_ROW  // a build that tries a new screen: one more row (tests/trial)
    KINTALY_TRIAL_ROW,
#endif
};
// clang-format on

}  // namespace

// The span covers the static array, so it stays valid for the whole run. It includes the rows
// without a print name, which a caller listing names has to skip.
std::span<const ScreenRow> screenTable() {
    return rows;
}

// "record=N" gives "record", and "age", having no "=", comes back whole. The result is a view into
// the argument, so the argument's text must outlive it.
std::string_view plainName(std::string_view printName) {
    std::size_t equals = printName.find('=');
    return equals == std::string_view::npos ? printName : printName.substr(0, equals);
}

const ScreenRow* screenNamed(std::string_view what) {
    for (const ScreenRow& r : rows) {
        // Without this skip an empty request would equal the empty name of the first menu-only row
        // and find "Quit Program".
        if (r.printName.empty()) continue;
        bool takesValue = r.printName.find('=') != std::string_view::npos;
        std::string_view name = plainName(r.printName);
        // A name with a value must be followed by "=", any other must match exactly. So
        // "record=12" finds "record=N", "records" finds its own row, and "record" or "age=3" finds
        // nothing. What follows the "=" isn't checked here.
        if (takesValue ? what.starts_with(std::string(name) + "=") : what == name) return &r;
    }
    return nullptr;
}

Runner runnerOf(const ScreenRow& row, bool literal, bool printing) {
    // The classic screen comes first, even in print mode: with the literal reading "record=N" runs
    // showClassicRecord and not printRecord. A row without a classic screen falls through to the
    // choice below.
    if (literal && row.classic) return row.classic;
    // For "record=N" in the default reading this gives printRecord when printing and
    // showIndividualRecord otherwise. "ancestors=N" has only a print form, so outside print mode
    // it gives nullptr.
    return printing && row.printed ? row.printed : row.run;
}

Figures figuresOf(const ScreenRow& row, bool literal) {
    // Chosen apart from the screen, since a row may have one classic function without the other:
    // "names" has a classic screen but no classic figures, so its literal data still comes from
    // nameListData.
    return literal && row.classicFigures ? row.classicFigures : row.figures;
}

bool offered(const ScreenRow& row, const Session& session) {
    // Rows marked defaultOnly drop out under the literal reading; the others are offered in every
    // reading.
    return !row.defaultOnly || session.reading != loader::Reading::literal;
}

// The menu takes part in the match because letters repeat between menus: 'S' is Search in the main
// one and Surnames in the extra one. The key must be exactly one character, tested before key[0]
// is read, so an empty or longer key finds nothing. The row may have a null `run`, as Quit and
// Load do, and the caller has to handle those itself.
const ScreenRow* screenOfKey(Menu menu, std::string_view key, const Session& session) {
    for (const ScreenRow& r : rows)
        if (r.menu == menu && key.size() == 1 && key[0] == r.entry.key && offered(r, session))
            return &r;
    return nullptr;
}

std::string printNameList(std::string_view lastSeparator) {
    // The names are gathered first because the separator after a name depends on how many are
    // still to come. The views point into the constant table, so they stay valid.
    std::vector<std::string_view> names;
    for (const ScreenRow& r : rows)
        if (!r.printName.empty()) names.push_back(r.printName);
    std::string list;
    // With three names, i = 0 adds a comma (2 < 3), i = 1 adds lastSeparator (3 < 3 fails, 2 < 3
    // holds) and i = 2 adds nothing, giving "a, b or c". Adding to i instead of subtracting from
    // size() keeps the unsigned comparison right for lists shorter than two.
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
        // The same two tests as in screenOfKey; if one changes, the other must follow, or the menu
        // would show keys that do nothing.
        if (r.menu != menu || !offered(r, session)) continue;
        const MenuEntry& e = r.entry;
        // Places are absolute, so the order of the rows in the table doesn't decide where an entry
        // appears.
        locate(screen, e.row, e.column);
        // Ending::stay leaves the cursor behind the text so that the hot key follows directly:
        // "List ", then "N", then "ames".
        if (!e.before.empty()) printText(screen, e.before, Ending::stay);
        kit::printHotKey(screen, e.hotKey);
        // The next entry is placed by its own locate, not by where this newline leaves the cursor.
        printText(screen, e.after, Ending::newline);
    }
}

}  // namespace kintaly::shell
