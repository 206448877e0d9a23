/*
 * Runs one screen without a terminal and writes its pages, its figures or the HTML report to a
 * stream. planFor turns a name such as record=31 into a plan: the function to call, the lines to
 * type at its prompts and a data request. For pages, PageWriter stands in for the keyboard: it
 * answers each wait for a key and collects the pages as they are finished. The order in
 * runPrintMode counts: names and options are checked before the file is loaded, record numbers
 * against the file after it. Failures reach runPrintMode as exceptions and become a message with
 * status 1.
 */
#include "shell/print_mode.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <iterator>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "browse/family_list.hpp"
#include "browse/name_list.hpp"
#include "browse/record_viewer.hpp"
#include "browse/search.hpp"
#include "console/keyboard.hpp"
#include "console/screen_text.hpp"
#include "kit/screen_kit.hpp"
#include "model/person_table.hpp"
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
#include "shell/extra_menu.hpp"
#include "shell/figure_data.hpp"
#include "shell/help_viewer.hpp"
#include "shell/html_report.hpp"
#include "shell/main_flow.hpp"
#include "shell/main_menu.hpp"
#include "shell/screen_table.hpp"
#include "text/basic_error.hpp"
#include "text/charset.hpp"
#include "text/text_file.hpp"
#include "text/text_width.hpp"

namespace kintaly::shell {

using namespace console;
using namespace text;

namespace {

// A line typed at a prompt, and whether the screen is printed when the program asks for it.
struct TypedLine {
    std::string text;
    // True where the prompt follows output to be kept: the page is written before the first key of
    // this line can change it.
    bool pageFirst;
};

// What planFor makes of WHAT. A null screen stands for the main menu, which is how summary is
// printed, since its row has no function to run.
struct Plan {
    void (*screen)(Session&) = nullptr;
    std::vector<TypedLine> lines;
    // 0 means that no person is named; planFor refuses a typed zero, so the two cannot be
    // confused.
    long long record = 0;  // record=N: checked against the file once it is loaded
    // Kept as typed, leading zeros included, for the message about a record the file does not
    // hold.
    std::string recordText;
    DataRequest data;  // what --format writes instead of the pages
    const ScreenRow* row = nullptr;
    long long other = 0;  // relation=A,B: B
    std::string otherText;
    bool onePage = false;  // the screen waits for no key that moves it on: its first page ends
};

// Thrown from inside the key hook to unwind a screen that keeps asking for keys. It counts as a
// normal end: the pages collected so far are still written.
struct PrintDone {};

// Carries errno as it was right after the failed write, before unwinding through the screen can
// change it.
struct WriteFailed {
    int error;
};

constexpr std::size_t flushBytes = 1 << 20;

// A refusal in words, without "kintaly: ", which fail puts in front.
struct Failure {
    std::string message;
};

// Takes one to nine digits, so the largest result is 999999999 and the sum cannot overflow. After
// a false return value is not to be used: "12x" leaves 12 in it, an empty text leaves it
// untouched.
bool wholeNumber(std::string_view text, long long& value) {
    if (text.empty() || text.size() > 9) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// A name with a value speaks for itself ("ancestors=3 needs ..."), while a plain one is named as
// one of the group: "the extra statistics (places) need ...".
std::string notClassic(const ScreenRow& row, std::string_view what) {
    if (row.printName.find('=') == std::string_view::npos)
        return "the extra statistics (" + std::string(what) +
               ") need the default reading, not --classic";
    return std::string(what) + " needs the default reading, not --classic";
}

// Finds the row of the name, takes what follows the equals sign apart and throws Failure for what
// it cannot use. The same values go two ways: into lines for a screen that asks at prompts, and
// into data for the figures.
Plan planFor(std::string_view what, bool literal) {
    // report=N: the report with its fan centred on person N.
    if (what.starts_with("report=")) {
        // The table's row is called "report" without a value, so screenNamed would not find
        // report=5. The plain name is planned first and the number added to it.
        Plan p = planFor("report", literal);
        std::string_view number = what.substr(7);
        // Twelve digits at most keep std::stoll within range, and one digit other than 0 is
        // required, so "0" and "000" are refused here.
        bool digits = !number.empty() && number.size() <= 12 &&
                      number.find_first_not_of("0123456789") == std::string_view::npos &&
                      number.find_first_not_of('0') != std::string_view::npos;
        if (!digits)
            throw Failure{"report=N needs a record number from 1 to the number of persons, not '" +
                          std::string(number) + "'"};
        p.record = std::stoll(std::string(number));
        p.recordText = std::string(number);
        p.data.record = p.record;
        return p;
    }
    const ScreenRow* row = screenNamed(what);
    if (!row) throw Failure{"unknown screen '" + std::string(what) + "'; use " + printNameList()};
    if (row->defaultOnly && literal) throw Failure{notClassic(*row, what)};
    // The last argument asks for the print form of a screen, such as the record page itself
    // instead of the screen that asks for a number.
    Runner screen = runnerOf(*row, literal, true);
    std::string name(plainName(row->printName));
    Plan p;
    p.screen = screen;
    p.row = row;
    p.data.what = name;
    if (row->printName.find('=') == std::string_view::npos) return p;
    if (row->printName.ends_with("=N") || row->printName.ends_with("=A,B")) {
        // Skips the name and its equals sign, which screenNamed has made sure of: record=31 leaves
        // "31".
        std::string_view numbers = what.substr(name.size() + 1);
        bool two = row->printName.ends_with("=A,B");
        std::size_t comma = numbers.find(',');
        // The comma must be there exactly when two numbers are wanted, so relation=1 and
        // record=1,2 both fail. relation=1,2,3 gets past this test and fails below, where "2,3" is
        // not all digits.
        if (two != (comma != std::string_view::npos))
            throw Failure{std::string(row->printName) + " needs " +
                          (two ? "two record numbers A,B" : "a record number") +
                          " from 1 to the number of persons, not '" + std::string(numbers) + "'"};
        // Without a comma substr(0, npos) is the whole text. The empty second view is not looked
        // at, because the loop breaks after one number.
        for (std::string_view n :
             {numbers.substr(0, comma), two ? numbers.substr(comma + 1) : std::string_view{}}) {
            bool digits = !n.empty() && n.find_first_not_of("0123456789") == std::string_view::npos;
            if (!digits || n.find_first_not_of('0') == std::string_view::npos)
                throw Failure{std::string(row->printName) +
                              " needs a record number from 1 to the number of persons, not '" +
                              std::string(n) + "'"};
            // Leading zeros say nothing (000000000031 is 31); more digits than any count of
            // persons are checked against the file like any other number.
            std::string_view significant = n.substr(n.find_first_not_of('0'));
            // The first round finds record still 0 and fills it, the second fills other:
            // relation=1,52 gives 1 and 52. This rests on each checked number being at least 1. A
            // number too long for wholeNumber becomes the largest long long, which the check
            // against the file then refuses.
            long long value = 0;
            if (!wholeNumber(significant, value)) value = std::numeric_limits<long long>::max();
            (p.record == 0 ? p.record : p.other) = value;
            (p.recordText.empty() ? p.recordText : p.otherText) = std::string(n);
            if (!two) break;
        }
        // The classic screen asks for its number at a prompt: record=031 types 31, then the page
        // is written when the screen asks again, and 0 is the answer.
        if (name == "record" && literal)
            p.lines = {{p.recordText.substr(p.recordText.find_first_not_of('0')), false},
                       {"0", true}};
        // The default record screen waits on its page for keys that would lead elsewhere, so print
        // mode leaves at the first wait.
        p.onePage = name == "record" && !literal;
        p.data.record = p.record;
        p.data.other = p.other;
        return p;
    }
    if (what.starts_with("compare=")) {
        std::string other(what.substr(8));
        if (other.empty())
            throw Failure{"compare=OTHER needs the name of the file to compare with"};
        p.lines = {{other, false}};  // typed at the screen's prompt
        p.data.otherFile = other;
        return p;
    }
    if (what.starts_with("search=")) {
        std::string_view rest = what.substr(7);
        // The first colon ends the field, so the text may hold more of them: 2:a:b is field 2 and
        // the text "a:b".
        std::size_t colon = rest.find(':');
        long long field = 0;
        if (colon == std::string_view::npos || !wholeNumber(rest.substr(0, colon), field) ||
            field < 1 || field > 5)
            throw Failure{
                "search=F:TEXT needs a field F from 1 to 5 (1 surname, 2 given name, 3 birth date, "
                "4 marriage date, 5 death date), then a colon and the text"};
        // Typed on the command line in the system's set, searched for as typed on the screen:
        // the literal rules take the code page's letters.
        std::string text =
            literal ? screenTextOf(rest.substr(colon + 1)) : std::string(rest.substr(colon + 1));
        if (text.find(',') != std::string::npos) throw Failure{"a search text cannot hold a comma"};
        // In the order of the screen's prompts: for search=2:Ann the text Ann, then the field 2.
        // The results are written when the third prompt comes; an empty line answers that one and
        // 0 the next.
        p.lines = {{text, false}, {std::to_string(field), false}, {"", true}, {"0", false}};
        p.data.searchField = static_cast<int>(field);
        p.data.searchText = text;
    }
    return p;
}

// Puts the error codes of opening and reading into words, for the tree and for the file compared
// with alike. A code without its own case is given by number.
std::string openFailure(int code, const std::string& file) {
    switch (code) {
        case errorCode::fileNotFound:
            return "cannot open " + file + ": no such file";
        case errorCode::pathNotFound:
            return "cannot open " + file + ": no such folder";
        case errorCode::pathFileAccess: {
            // The overload with an error code does not throw; a lookup that fails counts as no
            // folder and gives the second message.
            std::error_code ignored;
            if (std::filesystem::is_directory(resolveFileName(file), ignored))
                return "cannot open " + file + ": it is a folder, not a file";
            return file + ": not a regular file";
        }
        case errorCode::permissionDenied:
            return "cannot open " + file + ": permission denied";
        case errorCode::badFileName:
            return "cannot open " + file + ": not a usable file name";
        case errorCode::deviceIo:
            return "cannot read " + file + ": input/output error (code 57)";
        case errorCode::noTreeInArchive:
            return "cannot open " + file + ": a zip archive without a readable gedcom.ged";
        case errorCode::inputPastEnd:
            return file +
                   ": unexpected error 62 (input past end of file): the file is empty or holds no "
                   "individual records";
        default:
            return file + ": unexpected error " + std::to_string(code);
    }
}

}  // namespace

// Only the list of names is built at run time, so a new row of the screen table appears in the
// help by itself. The rest is fixed text, wrapped by hand.
std::string usageText() {
    // The list of WHAT comes from the screen table, wrapped at 88 columns.
    std::string what = "WHAT is " + printNameList() + ".";
    std::string wrapped;
    std::size_t lineStart = 0;
    for (std::size_t at = 0; at < what.size();) {
        std::size_t end = what.find(' ', at);
        if (end == std::string::npos) end = what.size();
        // Each word is copied with the blank after it, and that blank becomes the line break when
        // the next word would pass column 88. The second condition leaves a word alone at the
        // start of a line, so back() is not called on an empty string for the first one.
        if (end - lineStart > 88 && at > lineStart) {
            wrapped.back() = '\n';
            lineStart = at;
        }
        // At the last word the length reaches one past the end; substr cuts it there, and at then
        // ends the loop.
        wrapped += what.substr(at, end - at + 1);
        at = end + 1;
    }
    return "Usage: kintaly [--classic] [--private] [--check CODE=VALUE]... [FILE | ?]\n"
           "Statistics and listings from a GEDCOM file on an 80 x 25 colour text screen.\n"
           "\n"
           "  FILE       the GEDCOM file to read; without it the program asks for one\n"
           "  ?          show the help text first\n"
           "  --classic  read the file by the literal rules of the first versions (fixed "
           "positions,\n"
           "             substrings, years from the last four characters), for comparing with "
           "old\n"
           "             printouts; without it records, events, names and links are read by "
           "their\n"
           "             structure and dates by the GEDCOM date grammar\n"
           "\n"
           "Usage: kintaly --print WHAT FILE [--color] [--classic] [--format tsv|json|html]\n"
           "                      [--check CODE=VALUE]... [--hide-checked] [--private]\n"
           "Writes every page of one screen as text to standard output, with no terminal "
           "needed.\n" +
           wrapped +
           "\nrecord=N is the record of number N; search=F:TEXT searches field F (1 surname, 2 "
           "given\n"
           "name, 3 birth date, 4 marriage date, 5 death date) for TEXT; extra (the menu of the "
           "extra\n"
           "statistics) and the screens after it need the default reading: ancestors=N and\n"
           "descendants=N by generation, relation=A,B (how B is related to A), timeline=N,\n"
           "pedigree=N (the pedigree chart); report --format html writes every statistic as one\n"
           "HTML page with its charts (kintaly --print report tree.ged --format html > "
           "tree.html),\n"
           "report=N with its fan of ancestors centred on person N.\n"
           "Pages are separated by a form feed. --color adds ANSI colours, for viewing with "
           "less -R.\n"
           "With SOURCE_DATE_EPOCH set (seconds since 1970), the title box shows that time in "
           "UTC\n"
           "instead of the clock, so that two runs on the same file give the same bytes.\n"
           "--format tsv or --format json writes the figures of the screen as data instead "
           "(every\n"
           "WHAT but help, extra and report): a header row and a row per figure or person for\n"
           "TSV; for JSON an object with screen, file, reading, columns and rows.\n"
           "\n"
           "  --check CODE=VALUE  set a data check by its code (checkkinds lists them): a\n"
           "                      threshold, off or on, or about-years=N; after checks.conf\n"
           "  --hide-checked      leave out the findings marked as checked (--print checks)\n"
           "  --private           the probably living (no death, and a birth range reaching\n"
           "                      within 110 years), those nothing dates and those whose record\n"
           "                      says RESN CONFIDENTIAL or PRIVACY show as Living with their\n"
           "                      surname, with no dates, places or events, on every screen and\n"
           "                      in the data\n"
           "\n"
           "  -h, --help     this text\n"
           "      --version  the program's version\n";
}

// A short write may leave no error number, and the text for 0 would speak of success, so EIO
// stands in for it.
int writeFailed(int error, std::FILE* err) {
    std::fprintf(err, "kintaly: write error: %s\n", std::strerror(error != 0 ? error : EIO));
    return 1;
}

namespace {

// Why a plan cannot run in this session, before the file is read.
void refuseWhatCannotRun(const Plan& plan, const Session& session, const Options& a) {
    const std::string& what = a.words[0];
    if (!offered(*plan.row, session)) throw Failure{notClassic(*plan.row, what)};
    bool literal = session.reading == loader::Reading::literal;
    // The report takes html and nothing else, and html belongs to the report: the next two tests
    // refuse each half of a mismatch, --format tsv on the report included.
    bool html = a.format && *a.format == "html";
    if (plan.row->document && !html)
        throw Failure{what + " is written as one HTML file: --format html"};
    if (html && !plan.row->document) throw Failure{"--format html is for the report only"};
    // Past this test figuresOf gives a function for this plan, which runPrintMode calls without
    // looking again.
    if (a.format && !html && !figuresOf(*plan.row, literal))
        throw Failure{what + " has no data output"};
    // The screen is known by its function, which is the same in both readings. Looking for the
    // help file now saves loading a tree for nothing.
    if (plan.screen == showHelp && !helpFileFound(session.helpPlaces)) {
        std::string places;
        for (const std::string& p : session.helpPlaces) places += (places.empty() ? "" : ", ") + p;
        throw Failure{"no help file found (looked in " + places + ")"};
    }
}

// The pages of a run as the screen reaches them, and the keys that move it on: the lines of
// the plan typed at its prompts, a blank at every other wait.
struct PageWriter {
    Session& session;
    // A reference, so the plan must outlive every call of nextKey.
    const Plan& plan;
    bool colour;
    std::FILE* out;
    // Text not yet written to out: emitPage writes it once it is large enough, and runPrintMode
    // writes the rest.
    std::string pages;
    bool firstPage = true;
    std::size_t nextLine = 0;
    std::string typed;  // what is left of the line being typed
    // The last page is written: the keys that follow leave the screen (Q at a wait, Enter at a
    // prompt, any key at the main menu), so that it returns as it does for a user.
    bool done = false;
    int leaveKeys = 0;

    void emitPage() {
        // The form feed stands between pages, not after the last. A flag decides, not an empty
        // buffer, because a flush empties the buffer in the middle of a run.
        if (!firstPage) pages += "\f\n";
        firstPage = false;
        appendScreenText(pages, session.screen, {.colour = colour, .trimTrailing = true});
        if (pages.size() >= flushBytes) {  // a long list streams out instead of piling up
            if (std::fwrite(pages.data(), 1, pages.size(), out) != pages.size())
                throw WriteFailed{errno};
            pages.clear();
        }
    }

    // Once done is set nextKey sends every wait here, so no page is written after the last one.
    // The key suits the kind of wait, and the 101st call gives up.
    std::string leave() {
        done = true;
        // Every screen leaves on these within a few keys; one that would not is ended here.
        if (++leaveKeys > 100) throw PrintDone{};
        if (session.screen.typing) return "\r";
        return plan.screen ? "Q" : " ";  // the main menu returns its key; Q there ends the run
    }

    // The hook behind every wait for a key, giving one key a call. Outside a prompt a wait means a
    // finished page; at a prompt the plan's next line is typed key by key with Enter at its end.
    // Record 31 on the classic screen gives "3", "1", Enter, then the page and "0", Enter.
    std::string nextKey() {
        if (done) return leave();
        if (!session.screen.typing) {  // the menu or a pager prompt: the page is complete
            emitPage();
            if (!plan.screen || plan.onePage) return leave();
            return " ";
        }
        if (typed.empty()) {
            // A prompt the plan has no line for is the end: what stands on the screen is the last
            // page.
            if (nextLine == plan.lines.size()) {
                emitPage();
                return leave();
            }
            if (plan.lines[nextLine].pageFirst) emitPage();
            typed = plan.lines[nextLine++].text + "\r";
        }
        // A letter beyond ASCII is one key, as the terminal gives it.
        std::size_t length = 1;
        // nextPoint moves at past one code point, so a letter of two bytes leaves typed whole.
        // Otherwise one byte is one key.
        if (session.screen.typedUtf8) {
            std::size_t at = 0;
            nextPoint(typed, at);
            length = at;
        }
        std::string key = typed.substr(0, length);
        typed.erase(0, length);
        return key;
    }
};

// The first clock at hand wins: the caller's, then SOURCE_DATE_EPOCH, then the local time. A
// problem with SOURCE_DATE_EPOCH stops the run unless the caller gave a clock.
void setClock(const Session& session, Hooks& h, const std::function<ClockReading()>& now) {
    if (now) {
        h.now = now;
    } else if (!session.sourceDateProblem.empty()) {
        throw Failure{session.sourceDateProblem};
    } else if (session.sourceDate) {
        // The lambda holds its own copy and gives the same moment at each call, so the time does
        // not move during the run.
        h.now = [at = *session.sourceDate] { return at; };
    } else {
        h.now = localTime;
    }
}

}  // namespace

// Plans, checks, installs the hooks, loads, then takes one of three ways: the report, the figures
// as data, or the pages. Every failure ends in status 1.
int runPrintMode(Session& session, const Options& a, std::FILE* out, std::FILE* err,
                 std::function<ClockReading()> now) {
    auto fail = [&](const std::string& message) {
        std::fprintf(err, "kintaly: %s\n", message.c_str());
        return 1;
    };
    if (a.words.size() != 2) return fail("WHAT and FILE are needed (see kintaly --help)");
    const std::string& file = a.words[1];

    // Declared outside the try block so that its pages can be written at the end. The plan it
    // refers to is gone by then, so nothing but the pages may be used there.
    std::optional<PageWriter> writer;
    try {
        Plan plan = planFor(a.words[0], session.reading == loader::Reading::literal);
        plan.data.checkSettings = &session.checkSettings;
        plan.data.hideChecked = session.hideChecked;
        plan.data.marksFolder = session.checkMarks.stateFolder;
        plan.data.threads = session.threads;
        plan.data.keepPrivate = session.keepPrivate;
        refuseWhatCannotRun(plan, session, a);
        // The quiet hooks come first because they replace the whole set; the clock is put in after
        // them, and today is then worked out from that clock.
        session.screen.hooks = quietHooks();
        setClock(session, session.screen.hooks, now);
        plan.data.today = reports::jdnOf(session.screen.hooks.now());
        writer.emplace(PageWriter{session, plan, a.colour, out, {}, true, 0, {}});
        // The hook refers to the local writer, so the session's screen must not wait for a key
        // once this call has returned.
        session.screen.hooks.waitKey = [&writer] { return writer->nextKey(); };

        // The file to compare with, as data: read beside the tree, on its own thread.
        model::PersonTable otherTable;
        std::exception_ptr otherFailure;
        // Declared after the table and the exception it fills: a jthread joins when destroyed, and
        // locals go in reverse order, so an early return waits for the reading before either
        // disappears.
        std::jthread otherReading;
        if (!plan.data.otherFile.empty() && a.format)
            otherReading = std::jthread([&] {
                // An exception that left the thread's function would end the program, so it is
                // kept and thrown again after the join.
                try {
                    loader::readData(otherTable, resolveFileName(plan.data.otherFile),
                                     loader::Reading::structured, {}, {.threads = session.threads});
                } catch (...) {
                    otherFailure = std::current_exception();
                }
            });
        session.fileName = file;
        setColor(session.screen, kit::colour::yellow, kit::colour::blue);
        clearScreen(session.screen);
        try {
            loadFile(session);
        } catch (const BasicError& e) {
            // The help needs no person: a file the classic rules cannot read does not stop it.
            if (!(plan.screen == showHelp && e.code == errorCode::inputPastEnd))
                return fail(openFailure(e.code, file));
        }
        // The file compared with is opened first, so that a name that opens nothing fails as
        // the tree's own would.
        if (!plan.data.otherFile.empty()) {
            try {
                text::InputFile probe;
                openInput(probe, resolveFileName(plan.data.otherFile), std::nullopt,
                          text::ZipArchive::tree);
            } catch (const BasicError& e) {
                return fail(openFailure(e.code, plan.data.otherFile));
            }
        }
        // Known only after the load. A number of 0, none named, passes the test below.
        long long total = session.table.personTotal;
        for (auto [number, text] :
             {std::pair{plan.record, &plan.recordText}, std::pair{plan.other, &plan.otherText}})
            if (number > total)
                return fail("record " + *text + " is not in " + file + ", which holds " +
                            std::to_string(total) + " persons");
        // Two entries whatever was named, 0 for a missing one, so the screens that read the first
        // or the second person find it.
        session.printedPersons = {plan.record, plan.other};
        // After the join this thread alone uses otherTable and otherFailure, so neither needs a
        // lock. Errors other than BasicError go on to the handlers further down.
        if (otherReading.joinable()) {
            otherReading.join();
            try {
                if (otherFailure) std::rethrow_exception(otherFailure);
            } catch (const BasicError& e) {
                return fail(openFailure(e.code, plan.data.otherFile));
            }
            plan.data.otherTable = &otherTable;
        }
        if (plan.row->document) {
            std::string page = htmlReport(plan.data, session.table);
            if (std::fwrite(page.data(), 1, page.size(), out) != page.size())
                throw WriteFailed{errno};
        } else if (a.format) {  // the figures as data instead of the pages, as they are made
            // By now the format is tsv or json, as html was refused for every row that is not a
            // document.
            DataWriter data(out, *a.format == "tsv" ? DataFormat::tsv : DataFormat::json, plan.data,
                            session.table);
            FigureOut sink = data.sink();
            figuresOf(*plan.row, session.reading == loader::Reading::literal)(plan.data,
                                                                              session.table, sink);
            data.finish();
        } else {
            try {
                if (plan.screen) {
                    plan.screen(session);
                } else {
                    showMainMenu(session);
                }
            } catch (const PrintDone&) {
            } catch (const BasicError& e) {
                // This return passes by the last write: pages still in the buffer are dropped,
                // those already flushed stay.
                return fail(openFailure(e.code, file));
            }
        }
    } catch (const Failure& f) {
        return fail(f.message);
    } catch (const WriteFailed& w) {
        return writeFailed(w.error, err);
    } catch (const DataWriteFailed& w) {
        return writeFailed(w.error, err);
    } catch (const std::bad_alloc&) {
        return fail(file + ": out of memory");
    }
    // For data and the report the buffer is empty and the write is of no bytes, yet the flush
    // still matters: a full disk may show only there.
    std::string_view pages = writer ? std::string_view(writer->pages) : std::string_view{};
    if (std::fwrite(pages.data(), 1, pages.size(), out) != pages.size() || std::fflush(out) != 0)
        return writeFailed(errno, err);
    return 0;
}

}  // namespace kintaly::shell
