// Load benchmark: the full load (one pass in the default reading; the counting pass, header pass
// and scan with --classic, drawn into the cell screen),
// in the default reading and with --classic, against a floor of three plain std::getline passes
// making the same substring tests; and the program as a whole process against floor3.
// Each measurement runs in a child process, so its peak memory is its own.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "browse/kinship_view.hpp"
#include "browse/name_list.hpp"
#include "browse/timeline_view.hpp"
#include "console/keyboard.hpp"
#include "model/birth_range.hpp"
#include "model/kinship.hpp"
#include "model/person_table.hpp"
#include "reports/check_data.hpp"
#include "reports/check_rules.hpp"
#include "reports/check_screen.hpp"
#include "shell/main_flow.hpp"
#include "shell/print_mode.hpp"
#include "shell/program.hpp"
#include "shell/screen_table.hpp"
#include "text/text_file.hpp"

namespace fs = std::filesystem;
using namespace kintaly;

namespace {

struct Measure {
    double millis = 0;
    double peakMb = 0;
};

// Runs each of the works `repeats` times in one child, taking turns, so that works compared with
// each other meet the same machine; the best time of each and the child's peak resident memory.
std::vector<Measure> inChild(int repeats, const std::vector<std::function<void()>>& works) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) std::exit(1);
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<double> best(works.size(), 1e30);
        for (int i = 0; i < repeats; ++i) {
            for (std::size_t w = 0; w < works.size(); ++w) {
                auto start = std::chrono::steady_clock::now();
                works[w]();
                std::chrono::duration<double, std::milli> took =
                    std::chrono::steady_clock::now() - start;
                best[w] = std::min(best[w], took.count());
            }
        }
        auto bytes = static_cast<ssize_t>(best.size() * sizeof(double));
        if (write(pipeFds[1], best.data(), static_cast<std::size_t>(bytes)) != bytes) _exit(1);
        _exit(0);
    }
    close(pipeFds[1]);
    std::vector<double> best(works.size(), -1);
    auto bytes = static_cast<ssize_t>(best.size() * sizeof(double));
    if (read(pipeFds[0], best.data(), static_cast<std::size_t>(bytes)) != bytes)
        best.assign(works.size(), -1);
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    std::vector<Measure> measures;
    for (double ms : best) measures.push_back({ms, static_cast<double>(usage.ru_maxrss) / 1024.0});
    return measures;
}

Measure inChild(int repeats, const std::function<void()>& work) {
    return inChild(repeats, std::vector<std::function<void()>>{work})[0];
}

// One session for every load of a child, as the program keeps its table until the next load.
shell::Session& benchSession() {
    static shell::Session session;
    return session;
}

void loadWhole(const std::string& path, loader::Reading reading = loader::Reading::structured) {
    shell::Session& session = benchSession();
    session = shell::Session{};
    session.reading = reading;
    session.fileName = path;
    shell::loadFile(session);
}

struct ProcessRun {
    double millis = 0;
    double peakMb = 0;
};

// Wall time and peak memory of a whole process, standard output thrown away.
ProcessRun runProcess(const std::vector<std::string>& command) {
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        std::vector<char*> args;
        for (const std::string& a : command) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", command[0].c_str());
        std::exit(1);
    }
    return {took.count(), static_cast<double>(usage.ru_maxrss) / 1024.0};
}

double processMillis(const std::vector<std::string>& command) {
    return runProcess(command).millis;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Each screen of the extra statistics on the largest file: from the key that opens it to its
// first page, figures included, the file loaded once before.
void extraScreens(const std::string& path, long long persons, std::vector<std::string>& summary) {
    struct FirstPage {};
    std::vector<const shell::ScreenRow*> screens;  // every extra statistic of the screen table
    for (const shell::ScreenRow& row : shell::screenTable())
        if (row.menu == shell::Menu::extra && row.run) screens.push_back(&row);
    std::vector<std::function<void()>> works{[&] { loadWhole(path); }};
    for (const shell::ScreenRow* row : screens) {
        works.emplace_back([row] {
            benchSession().screen.hooks.waitKey = []() -> std::string { throw FirstPage{}; };
            try {
                row->run(benchSession());
            } catch (const FirstPage&) {
            }
        });
    }
    std::vector<Measure> m = inChild(2, works);
    for (std::size_t i = 0; i < screens.size(); ++i) {
        char line[256];
        std::snprintf(line, sizeof line, "bench extra screen=%s persons=%lld first_page_ms=%.1f",
                      std::string(screens[i]->printName).c_str(), persons, m[i + 1].millis);
        summary.emplace_back(line);
    }
}

// A loop of parentage: person i is the son of person i + 1, and the last the son of the first.
std::string loopFile(long long persons) {
    fs::path file = fs::path(KINTALY_BENCH_FILES) / ("loop-" + std::to_string(persons) + ".ged");
    if (fs::exists(file)) return file.string();
    fs::create_directories(file.parent_path());
    std::ofstream out(file);
    out << "0 HEAD\n1 CHAR UTF-8\n";
    for (long long i = 1; i <= persons; ++i)
        out << "0 @I" << i << "@ INDI\n1 NAME Person" << i << " /Loop/\n1 SEX M\n1 BIRT\n2 DATE "
            << 1 + (persons - i) % 9000 << "\n1 FAMC @F" << i << "@\n1 FAMS @F"
            << (i == 1 ? persons : i - 1) << "@\n";
    for (long long i = 1; i <= persons; ++i)
        out << "0 @F" << i << "@ FAM\n1 HUSB @I" << (i == persons ? 1 : i + 1) << "@\n1 CHIL @I"
            << i << "@\n";
    out << "0 TRLR\n";
    return file.string();
}

// One couple (I1, I2) with `children` children, born over sixty years, with a hundred given
// names among them (how many distinct names a screen can take is measured on its own).
std::string wideFamilyFile(long long children) {
    fs::path file =
        fs::path(KINTALY_BENCH_FILES) / ("children-" + std::to_string(children) + ".ged");
    if (fs::exists(file)) return file.string();
    fs::create_directories(file.parent_path());
    std::ofstream out(file);
    out << "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Father /Wide/\n1 SEX M\n1 BIRT\n2 DATE "
           "1 JAN 1800\n1 FAMS @F1@\n0 @I2@ INDI\n1 NAME Mother /Wide/\n1 SEX F\n1 FAMS @F1@\n";
    const char* months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    for (long long i = 0; i < children; ++i)
        out << "0 @I" << i + 3 << "@ INDI\n1 NAME Child" << i % 100 << " /Wide/\n1 SEX "
            << (i % 2 ? "F" : "M") << "\n1 BIRT\n2 DATE " << 1 + i % 28 << " "
            << months[i / 28 % 12] << " " << 1820 + i / 336 % 60 << "\n1 FAMC @F1@\n";
    out << "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 1819\n";
    for (long long i = 0; i < children; ++i) out << "1 CHIL @I" << i + 3 << "@\n";
    out << "0 TRLR\n";
    return file.string();
}

// Every screen of the screen table from its key to its first page, on the file loaded once
// before; the screens of a person take `persons` (a search, "1" and the text typed). Peak
// memory is the child's: the load and every screen.
void everyScreenFirstPage(const std::string& path, const std::string& label,
                          std::vector<long long> persons, std::vector<std::string>& summary,
                          std::string_view only = {}) {
    struct FirstPage {};
    std::vector<const shell::ScreenRow*> screens;
    for (const shell::ScreenRow& row : shell::screenTable())
        if (shell::runnerOf(row, false, true) && row.printName != "help" &&
            (only.empty() || row.printName.starts_with(only)))
            screens.push_back(&row);
    for (const shell::ScreenRow* row : screens) {
        auto screen = [row, persons] {
            shell::Session& s = benchSession();
            s.printedPersons = persons;
            std::vector<std::string> keys;
            if (row->printName.starts_with("search")) keys = {"W", "i", "d", "e", "\r", "1", "\r"};
            std::size_t next = 0;
            s.screen.hooks.waitKey = [keys, next]() mutable -> std::string {
                if (next < keys.size()) return keys[next++];
                throw FirstPage{};
            };
            try {
                shell::runnerOf(*row, false, true)(s);
            } catch (const FirstPage&) {
            }
        };
        // A child of its own for each, so that its peak is the load's and its own.
        Measure m = inChild(1, {[&] { loadWhole(path); }, screen})[1];
        char line[256];
        std::snprintf(line, sizeof line, "bench %s screen=%s first_page_ms=%.1f peak_mb=%.1f",
                      label.c_str(), std::string(shell::plainName(row->printName)).c_str(),
                      m.millis, m.peakMb);
        summary.emplace_back(line);
    }
}

// A loop of 100,000 persons and a family of 1,000,000 children: every screen stays linear.
void hardShapes(std::vector<std::string>& summary, std::string_view only = {}) {
    everyScreenFirstPage(loopFile(100000), "loop persons=100000", {1, 50001}, summary, only);
    std::string wide = wideFamilyFile(1000000);
    everyScreenFirstPage(wide, "wide children=1000000", {1, 1000002}, summary, only);
    everyScreenFirstPage(wide, "wide children=1000000 siblings", {3, 1000002}, summary, "relation");
}

// All the data checks of a file, against its load, in one child (their own cost, and the peak
// memory of both).
void checksCost(const std::string& path, long long lines, std::vector<std::string>& summary) {
    std::vector<Measure> m =
        inChild(3, {[&] { loadWhole(path); },
                    [] {
                        volatile std::size_t n =
                            reports::checkData(benchSession().table, 2461398).findings.size();
                        (void)n;
                    }});
    Measure load = inChild(3, [&] { loadWhole(path); });
    char line[256];
    std::snprintf(line, sizeof line,
                  "bench checks lines=%lld load_ms=%.1f checks_ms=%.1f ratio=%.2f peak_mb=%.1f "
                  "load_peak_mb=%.1f",
                  lines, m[0].millis, m[1].millis, m[1].millis / m[0].millis, m[1].peakMb,
                  load.peakMb);
    summary.emplace_back(line);
}

// The birth-range pass alone, after a load, and the living rule on its ranges.
void rangeCost(const std::string& path, long long persons, std::vector<std::string>& summary) {
    std::vector<Measure> m = inChild(
        3, {[&] { loadWhole(path); },
            [] {
                const model::PersonTable& t = benchSession().table;
                volatile std::size_t n = model::birthRanges(t, model::RangeSettings{}).size();
                (void)n;
            }});
    char line[256];
    std::snprintf(line, sizeof line, "bench ranges persons=%lld load_ms=%.1f range_ms=%.1f",
                  persons, m[0].millis, m[1].millis);
    summary.emplace_back(line);
}

// The name list of the largest file, driven by keys until a screen appears: sorted by surname
// (o), the page before the last (End, PgUp), a record opened (Enter); each from the key that
// opens the list, the file loaded once before.
void nameListMoves(const std::string& path, long long persons, std::vector<std::string>& summary) {
    struct Shown {};
    using console::extendedKey;
    namespace scan = console::scanCode;
    const std::pair<const char*, std::vector<std::string>> moves[] = {
        {"sort", {"o"}},
        {"page_back_from_last", {extendedKey(scan::end), extendedKey(scan::pageUp)}},
        {"open_record", {"\r"}},
    };
    std::vector<std::function<void()>> works{[&] { loadWhole(path); }};
    for (const auto& [name, keys] : moves) {
        works.emplace_back([keys = keys] {
            std::size_t next = 0;
            benchSession().screen.hooks.waitKey = [&]() -> std::string {
                if (next == keys.size()) throw Shown{};
                return keys[next++];
            };
            try {
                browse::showNameList(benchSession().screen, benchSession().table);
            } catch (const Shown&) {
            }
        });
    }
    std::vector<Measure> m = inChild(2, works);
    for (std::size_t i = 0; i < std::size(moves); ++i) {
        char line[256];
        std::snprintf(line, sizeof line, "bench names %s persons=%lld ms=%.1f", moves[i].first,
                      persons, m[i + 1].millis);
        summary.emplace_back(line);
    }
}

// A pedigree that collapses in every generation: each generation a brother and a sister whose
// parents are the couple before (the lines double, the persons stay two), over a million
// persons; each person with a birth, a residence and a death.
std::string ladderFile(long long persons) {
    fs::path file = fs::path(KINTALY_BENCH_FILES) / ("ladder-" + std::to_string(persons) + ".ged");
    if (fs::exists(file)) return file.string();
    fs::create_directories(file.parent_path());
    std::ofstream out(file);
    out << "0 HEAD\n1 CHAR UTF-8\n";
    long long generations = persons / 2;
    for (long long i = 1; i <= persons; ++i) {
        long long g = (i - 1) / 2;  // generation from 0, the couple F<g+1> of it
        out << "0 @I" << i << "@ INDI\n1 NAME Person" << i << " /Ladder/\n1 SEX "
            << (i % 2 ? "M" : "F") << "\n1 BIRT\n2 DATE " << 1 + g % 9000 << "\n1 RESI\n2 DATE "
            << 20 + g % 9000 << "\n2 PLAC Town\n1 DEAT\n2 DATE " << 60 + g % 9000 << "\n";
        if (g > 0) out << "1 FAMC @F" << g << "@\n";
        if (g + 1 < generations) out << "1 FAMS @F" << g + 1 << "@\n";
    }
    for (long long g = 1; g < generations; ++g)
        out << "0 @F" << g << "@ FAM\n1 HUSB @I" << 2 * g - 1 << "@\n1 WIFE @I" << 2 * g
            << "@\n1 CHIL @I" << 2 * g + 1 << "@\n1 CHIL @I" << 2 * g + 2 << "@\n";
    out << "0 TRLR\n";
    return file.string();
}

// The kinship screens from the key until their first page is drawn: how the last person is
// related to the first, the ancestors of the person with the deepest ancestry, the descendants
// of the one with the most, the timeline of the middle one; the file loaded once before. On the
// generated file and on the collapsing ladder.
void kinshipScreens(const std::string& path, long long persons, std::vector<std::string>& summary) {
    struct Shown {};
    auto untilShown = [](auto show) {
        return [show] {
            benchSession().screen.hooks.waitKey = []() -> std::string { throw Shown{}; };
            try {
                show(benchSession());
            } catch (const Shown&) {
            }
        };
    };
    auto last = [] { return benchSession().table.personTotal; };
    // The persons with the most to walk, found once in the child before the timed turns.
    auto deepest = [] {
        static long long slot =
            model::findKinshipRecords(benchSession().table, 1, 1).deepest.at(0).slot;
        return slot;
    };
    auto most = [] {
        static long long slot =
            model::findKinshipRecords(benchSession().table, 1, 1).mostDescendants.at(0).slot;
        return slot;
    };
    const std::pair<const char*, std::function<void()>> screens[] = {
        {"relation_first_last", untilShown([last](shell::Session& s) {
             browse::showRelationship(s.screen, s.table, 1, last(), {});
         })},
        {"ancestors_deepest", untilShown([deepest](shell::Session& s) {
             browse::showAncestors(s.screen, s.table, deepest(), {});
         })},
        {"descendants_most", untilShown([most](shell::Session& s) {
             browse::showDescendants(s.screen, s.table, most(), {});
         })},
        {"records", untilShown([](shell::Session& s) {
             volatile std::size_t n = model::findKinshipRecords(s.table).deepest.size();
             (void)n;
         })},
        {"timeline_middle", untilShown([last](shell::Session& s) {
             browse::showTimeline(s.screen, s.table, last() / 2, {});
         })},
    };
    std::vector<std::function<void()>> works{[&] { loadWhole(path); },
                                             [&] {
                                                 deepest();
                                                 most();
                                             }};
    for (const auto& screen : screens) works.push_back(screen.second);
    std::vector<Measure> m = inChild(3, works);
    std::string file = fs::path(path).filename().string();
    for (std::size_t i = 0; i < std::size(screens); ++i) {
        char line[256];
        std::snprintf(line, sizeof line, "bench kinship %s file=%s persons=%lld ms=%.1f",
                      screens[i].first, file.c_str(), persons, m[i + 2].millis);
        summary.emplace_back(line);
    }
}

#ifdef KINTALY_FLOOR3
// The program's print mode against floor3 as whole processes pinned to one core, taking turns:
// the median of the pairs' times and of their ratios, and the first run of the program.
void compareProcesses(const std::string& path, long long lines, int pairs,
                      std::vector<std::string>& summary) {
    const std::vector<std::string> pin = {"taskset", "-c", "0"};
    auto pinned = [&](std::vector<std::string> command) {
        if (std::system("taskset -c 0 true >/dev/null 2>&1") != 0) return command;
        command.insert(command.begin(), pin.begin(), pin.end());
        return command;
    };
    std::vector<std::string> program = pinned({KINTALY_PROGRAM, "--print", "summary", path});
    std::vector<std::string> floor = pinned({KINTALY_FLOOR3, path});
    double first = processMillis(program);
    std::vector<double> programMs, floorMs, ratios;
    for (int i = 0; i < pairs; ++i) {
        floorMs.push_back(processMillis(floor));
        programMs.push_back(processMillis(program));
        ratios.push_back(programMs.back() / floorMs.back());
    }
    char line[256];
    std::snprintf(line, sizeof line,
                  "bench process lines=%lld pairs=%d process_ms=%.1f floor3_ms=%.1f ratio=%.2f "
                  "first_ms=%.1f",
                  lines, pairs, median(programMs), median(floorMs), median(ratios), first);
    summary.emplace_back(line);
}
#endif

// Peak memory of print mode writing a screen's figures, against the load's own peak (summary).
void printMemory(const std::string& path, long long lines, std::vector<std::string>& summary) {
    double loadPeak = runProcess({KINTALY_PROGRAM, "--print", "summary", path}).peakMb;
    for (const char* what : {"names", "checks", "places"}) {
        for (bool json : {true, false}) {
            std::vector<std::string> command = {KINTALY_PROGRAM, "--print", what, path};
            if (json) command.insert(command.end(), {"--format", "json"});
            ProcessRun run = runProcess(command);
            char line[256];
            std::snprintf(line, sizeof line,
                          "bench memory print=%s format=%s lines=%lld peak_mb=%.1f "
                          "load_peak_mb=%.1f over_load_mb=%.1f ms=%.1f",
                          what, json ? "json" : "text", lines, run.peakMb, loadPeak,
                          run.peakMb - loadPeak, run.millis);
            summary.emplace_back(line);
        }
    }
}

long long floorPasses(const std::string& path) {
    static const char* const patterns[] = {"@ INDI", "1 NAME", "1 SEX",  "2 DATE", "1 DEAT",
                                           "FAMS @", "@ FAM",  "1 HUSB", "1 WIFE"};
    long long hits = 0;
    for (int pass = 0; pass < 3; ++pass) {
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line))
            for (const char* p : patterns) hits += line.find(p) != std::string::npos;
    }
    return hits;
}

long long countLines(const std::string& path) {
    std::ifstream in(path);
    long long n = 0;
    std::string line;
    while (std::getline(in, line)) ++n;
    return n;
}

std::string generated(long long persons, const std::string& ids) {
    fs::path dir = KINTALY_BENCH_FILES;
    fs::create_directories(dir);
    fs::path file = dir / ("gen-" + std::to_string(persons) + "-" + ids + ".ged");
    if (!fs::exists(file)) {
        std::string command = "python3 '" KINTALY_GENERATOR "' --persons " +
                              std::to_string(persons) + " --ids " + ids + " > '" + file.string() +
                              ".part' && mv '" + file.string() + ".part' '" + file.string() + "'";
        std::fprintf(stderr, "making %s\n", file.c_str());
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "could not run the generator\n");
            std::exit(1);
        }
    }
    return file.string();
}

// A copy of a generated file whose header declares code page 437.
std::string asCodePage437(const std::string& path) {
    std::string copy = path + ".cp437";
    if (!fs::exists(copy)) {
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::size_t at = text.find("1 CHAR UTF-8");
        if (at != std::string::npos) text.replace(at, 12, "1 CHAR IBMPC");
        std::ofstream(copy, std::ios::binary) << text;
    }
    return copy;
}

// N persons all linked to one family record with N HUSB lines (each a pass over N members
// under the literal rule, unless deferred), against N persons with a family each.
std::string familyFile(long long persons, bool oneWide) {
    fs::path file = fs::path(KINTALY_BENCH_FILES) /
                    ("family-" + std::to_string(persons) + (oneWide ? "-wide" : "-plain") + ".ged");
    if (fs::exists(file)) return file.string();
    std::ofstream out(file);
    out << "0 HEAD\n";
    for (long long i = 1; i <= persons; ++i)
        out << "0 @I" << i << "@ INDI\n1 FAMS @F" << (oneWide ? 1 : i) << "@\n";
    if (oneWide) {
        out << "0 @F1@ FAM\n";
        for (long long i = 1; i <= persons; ++i) out << "1 HUSB @I1@\n";
    } else {
        for (long long i = 1; i <= persons; ++i)
            out << "0 @F" << i << "@ FAM\n1 HUSB @I" << i << "@\n";
    }
    out << "0 TRLR\n";
    return file.string();
}

// 10 million bare person records: the most persons a file of its size can hold.
std::string barePersonsFile() {
    fs::path file = fs::path(KINTALY_BENCH_FILES) / "bare-10000000.ged";
    if (fs::exists(file)) return file.string();
    std::ofstream out(file);
    for (long long i = 1; i <= 10000000; ++i) out << "0 @I" << i << "@ INDI\n";
    return file.string();
}

// Peak memory of a load against the file's size.
void memoryOf(const std::string& path, std::vector<std::string>& summary) {
    double fileMb = static_cast<double>(fs::file_size(path)) / (1024.0 * 1024.0);
    Measure m = inChild(1, [&] { loadWhole(path); });
    char line[512];
    std::snprintf(line, sizeof line, "bench memory file=%s file_mb=%.1f peak_mb=%.1f ratio=%.2f",
                  fs::path(path).filename().c_str(), fileMb, m.peakMb, m.peakMb / fileMb);
    summary.emplace_back(line);
}

void compareWideFamily(std::vector<std::string>& summary) {
    std::string wide = familyFile(100000, true), plain = familyFile(100000, false);
    double wideLines = static_cast<double>(countLines(wide));
    double plainLines = static_cast<double>(countLines(plain));
    for (loader::Reading reading : {loader::Reading::structured, loader::Reading::literal}) {
        std::vector<Measure> both =
            inChild(5, {[&] { loadWhole(wide, reading); }, [&] { loadWhole(plain, reading); }});
        double widePerLine = both[0].millis / wideLines, plainPerLine = both[1].millis / plainLines;
        char line[256];
        std::snprintf(line, sizeof line,
                      "bench wide family%s persons=100000 load_ms=%.1f plain_ms=%.1f "
                      "per_line_ratio=%.2f",
                      reading == loader::Reading::literal ? " classic" : "", both[0].millis,
                      both[1].millis, widePerLine / plainPerLine);
        summary.emplace_back(line);
    }
}

// Persons whose names are all wide (Chinese) or all ASCII, of the same number of columns; or a
// million persons with a million distinct surnames.
std::string namesFile(const std::string& kind, long long persons) {
    fs::path file =
        fs::path(KINTALY_BENCH_FILES) / ("names-" + kind + "-" + std::to_string(persons) + ".ged");
    if (fs::exists(file)) return file.string();
    fs::create_directories(file.parent_path());
    std::ofstream out(file);
    out << "0 HEAD\n1 CHAR UTF-8\n";
    const char* wide[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周"};
    unsigned long long mix = 88172645463325252ULL;
    for (long long i = 1; i <= persons; ++i) {
        out << "0 @I" << i << "@ INDI\n1 NAME ";
        if (kind == "wide") {
            for (int k = 0; k < 6; ++k) out << wide[(i + k) % 10];
            out << " /" << wide[i % 10] << wide[(i / 10) % 10] << "/\n";
        } else if (kind == "ascii") {
            out << "Abcdefghijkl /Wxyz/\n";
        } else {  // distinct surnames in no order
            mix ^= mix << 13;
            mix ^= mix >> 7;
            mix ^= mix << 17;
            out << "Given /S" << mix % 1000000000000ULL << "x" << i << "/\n";
        }
        out << "1 BIRT\n2 DATE 12 MAY 1923\n2 PLAC 北京市东城区\n";
    }
    out << "0 TRLR\n";
    return file.string();
}

// The name list's pages of wide names against the same pages of ASCII names; and the sort by
// surname of a million distinct surnames.
void namesOfEveryScript(std::vector<std::string>& summary) {
    struct Shown {};
    auto pages = [](int count) {
        return [count] {
            int next = 0;
            benchSession().screen.hooks.waitKey = [&]() -> std::string {
                if (next++ == count) throw Shown{};
                return console::extendedKey(console::scanCode::pageDown);
            };
            try {
                browse::showNameList(benchSession().screen, benchSession().table);
            } catch (const Shown&) {
            }
        };
    };
    constexpr int pageCount = 2000;
    std::string wide = namesFile("wide", 14 * pageCount),
                ascii = namesFile("ascii", 14 * pageCount);
    Measure w = inChild(3, {[&] { loadWhole(wide); }, pages(pageCount)})[1];
    Measure a = inChild(3, {[&] { loadWhole(ascii); }, pages(pageCount)})[1];
    char line[256];
    std::snprintf(line, sizeof line,
                  "bench names page pages=%d wide_ms=%.1f ascii_ms=%.1f ratio=%.2f", pageCount,
                  w.millis, a.millis, w.millis / a.millis);
    summary.emplace_back(line);
    std::string distinct = namesFile("distinct", 1000000);
    Measure sorted =
        inChild(2, {[&] { loadWhole(distinct); },
                    [] {
                        benchSession().screen.hooks.waitKey = []() -> std::string {
                            static int next = 0;
                            if (next++ % 2 == 1) throw Shown{};
                            return "o";
                        };
                        try {
                            browse::showNameList(benchSession().screen, benchSession().table);
                        } catch (const Shown&) {
                        }
                    }})[1];
    std::snprintf(line, sizeof line,
                  "bench names sort persons=1000000 distinct_surnames=1000000 ms=%.1f",
                  sorted.millis);
    summary.emplace_back(line);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<long long> sizes = {1000, 10000, 100000, 1000000};
    if (argc > 1 && std::strcmp(argv[1], "--quick") == 0) sizes = {1000, 10000, 100000};
    // --screens: only the screens and the name list on the largest file, for working on them.
    if (argc > 1 && std::strcmp(argv[1], "--screens") == 0) {
        std::vector<std::string> lines;
        extraScreens(generated(1000000, "sequential"), 1000000, lines);
        nameListMoves(generated(1000000, "sequential"), 1000000, lines);
        kinshipScreens(generated(1000000, "sequential"), 1000000, lines);
        namesOfEveryScript(lines);
        for (const std::string& l : lines) std::printf("%s\n", l.c_str());
        return 0;
    }
    // --checks: only the cost of the data checks on the 1-million-line file.
    if (argc > 1 && std::strcmp(argv[1], "--checks") == 0) {
        std::vector<std::string> lines;
        std::string path = generated(100000, "sequential");
        checksCost(path, countLines(path), lines);
        for (const std::string& l : lines) std::printf("%s\n", l.c_str());
        return 0;
    }
    // --ranges: only the birth-range pass on the 10-million-line file.
    if (argc > 1 && std::strcmp(argv[1], "--ranges") == 0) {
        std::vector<std::string> lines;
        rangeCost(generated(1000000, "sequential"), 1000000, lines);
        for (const std::string& l : lines) std::printf("%s\n", l.c_str());
        return 0;
    }
    // --kinship: only the kinship screens on the 10-million-line file.
    if (argc > 1 && std::strcmp(argv[1], "--kinship") == 0) {
        std::vector<std::string> lines;
        kinshipScreens(generated(1000000, "sequential"), 1000000, lines);
        kinshipScreens(ladderFile(1000000), 1000000, lines);
        for (const std::string& l : lines) std::printf("%s\n", l.c_str());
        return 0;
    }
    // --shapes [SCREEN]: only the loop of parentage and the family of a million children.
    if (argc > 1 && std::strcmp(argv[1], "--shapes") == 0) {
        std::vector<std::string> lines;
        hardShapes(lines, argc > 2 ? argv[2] : "");  // --shapes timeline: that screen only
        for (const std::string& l : lines) std::printf("%s\n", l.c_str());
        return 0;
    }
    // --names: only the names of every script (wide pages, the sort of distinct surnames).
    if (argc > 1 && std::strcmp(argv[1], "--names") == 0) {
        std::vector<std::string> lines;
        namesOfEveryScript(lines);
        for (const std::string& l : lines) std::printf("%s\n", l.c_str());
        return 0;
    }
    if (!fs::exists(KINTALY_GENERATOR)) {
        std::fprintf(stderr, "kintaly_bench: the generator %s is not there\n", KINTALY_GENERATOR);
        return 1;
    }
#ifdef KINTALY_FLOOR3_MISSING
    std::fprintf(stderr, "kintaly_bench: the reading floor %s is not there\n",
                 KINTALY_FLOOR3_MISSING);
    return 1;
#endif
    std::printf("%-9s %-10s %-8s %9s %10s %10s %6s %8s %10s\n", "persons", "ids", "reading",
                "lines", "load ms", "floor ms", "ratio", "peak MB", "ns/line");
    std::vector<std::string> summary;
    for (long long persons : sizes) {
        int repeats = persons >= 1000000 ? 2 : persons >= 100000 ? 3 : 7;
        for (std::string ids : {"sequential", "shuffled"}) {
            std::string path = generated(persons, ids);
            long long lines = countLines(path);
            Measure floor = inChild(repeats, [&] {
                volatile long long h = floorPasses(path);
                (void)h;
            });
            for (loader::Reading reading :
                 {loader::Reading::structured, loader::Reading::literal}) {
                bool classic = reading == loader::Reading::literal;
                Measure load = inChild(repeats, [&] { loadWhole(path, reading); });
                double ratio = load.millis / floor.millis;
                std::printf("%-9lld %-10s %-8s %9lld %10.1f %10.1f %6.2f %8.1f %10.1f\n", persons,
                            ids.c_str(), classic ? "classic" : "default", lines, load.millis,
                            floor.millis, ratio, load.peakMb,
                            load.millis * 1e6 / static_cast<double>(lines));
                char line[256];
                std::snprintf(line, sizeof line,
                              "bench load%s lines=%lld ids=%s load_ms=%.1f floor_ms=%.1f "
                              "ratio=%.2f peak_mb=%.1f",
                              classic ? " classic" : "", lines, ids.c_str(), load.millis,
                              floor.millis, ratio, load.peakMb);
                summary.emplace_back(line);
            }
        }
#ifdef KINTALY_FLOOR3
        if (persons >= 100000)
            compareProcesses(generated(persons, "sequential"),
                             countLines(generated(persons, "sequential")), 5, summary);
#endif
        if (persons == 100000) {
            // What converting costs: the UTF-8 file as read, against the same bytes declared as
            // code page 437, which are read as they are.
            std::string path = generated(persons, "sequential");
            std::string plain = asCodePage437(path);
            // More runs, and both in one child: the difference is small.
            std::vector<Measure> pair =
                inChild(3 * repeats, {[&] { loadWhole(path); }, [&] { loadWhole(plain); }});
            Measure utf8 = pair[0], raw = pair[1];
            char line[256];
            std::snprintf(line, sizeof line,
                          "bench utf8 lines=%lld load_ms=%.1f unconverted_ms=%.1f slowdown=%.3f",
                          countLines(path), utf8.millis, raw.millis, utf8.millis / raw.millis - 1);
            summary.emplace_back(line);

            // Print mode: every page of the name list, against the load alone, in one child.
            auto printNames = [&] {
                std::FILE* sink = std::fopen("/dev/null", "w");
                shell::Options options;
                options.command = shell::Command::print;
                options.words = {"names", path};
                shell::runPrintMode(benchSession(), options, sink, stderr);
                std::fclose(sink);
            };
            std::vector<Measure> both =
                inChild(3 * repeats, {printNames, [&] { loadWhole(path); }});
            std::snprintf(
                line, sizeof line,
                "bench print names lines=%lld print_ms=%.1f load_ms=%.1f ratio=%.2f peak_mb=%.1f",
                countLines(path), both[0].millis, both[1].millis, both[0].millis / both[1].millis,
                both[0].peakMb);
            summary.emplace_back(line);
        }
    }
    compareWideFamily(summary);
    kinshipScreens(generated(sizes.back(), "sequential"), sizes.back(), summary);
    kinshipScreens(ladderFile(sizes.back()), sizes.back(), summary);
    extraScreens(generated(sizes.back(), "sequential"), sizes.back(), summary);
    nameListMoves(generated(sizes.back(), "sequential"), sizes.back(), summary);
    namesOfEveryScript(summary);
    hardShapes(summary);
    checksCost(generated(100000, "sequential"), countLines(generated(100000, "sequential")),
               summary);
    if (sizes.back() >= 1000000) {
        memoryOf(barePersonsFile(), summary);
        memoryOf(generated(sizes.back(), "sequential"), summary);
        printMemory(generated(sizes.back(), "sequential"),
                    countLines(generated(sizes.back(), "sequential")), summary);
    }
    std::printf("\n");
    for (const std::string& s : summary) std::printf("%s\n", s.c_str());
    return 0;
}
