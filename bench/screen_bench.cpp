#include "screen_bench.hpp"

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

#include "bench_support.hpp"
#include "browse/kinship_view.hpp"
#include "browse/name_list.hpp"
#include "browse/pedigree_chart.hpp"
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

namespace fs = std::filesystem;

namespace kintaly::bench {

// Every screen of the screen table from its key to its first page, on the file loaded once
// before; the screens of a person take `persons` (a search, "1" and the text typed). Peak
// memory is the child's: the load and every screen.
void everyScreenFirstPage(const std::string& path, const std::string& label,
                          std::vector<long long> persons, std::vector<std::string>& summary,
                          std::string_view only) {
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

// A loop of 100,000 persons and a family of 1,000,000 children: every screen stays linear.
void hardShapes(std::vector<std::string>& summary, std::string_view only) {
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
// of the one with the most, the timeline of the middle one, the pedigree chart of the last; the
// file loaded once before. On the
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
        {"pedigree_last", untilShown([last](shell::Session& s) {
             browse::showPedigree(s.screen, s.table, last(), {});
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

}  // namespace kintaly::bench
