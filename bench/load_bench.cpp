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
#include <thread>
#include <vector>

#include "bench_support.hpp"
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
#include "screen_bench.hpp"
#include "shell/main_flow.hpp"
#include "shell/print_mode.hpp"
#include "shell/program.hpp"
#include "shell/screen_table.hpp"
#include "text/text_file.hpp"

namespace fs = std::filesystem;
using namespace kintaly;
using namespace kintaly::bench;

namespace {

// A command run on core 0 where taskset can pin it, else as it is.
std::vector<std::string> pinned(std::vector<std::string> command) {
    static const bool canPin = std::system("taskset -c 0 true >/dev/null 2>&1") == 0;
    if (canPin) command.insert(command.begin(), {"taskset", "-c", "0"});
    return command;
}

#ifdef KINTALY_FLOOR3
// The program's print mode against floor3 as whole processes taking turns: on one thread
// pinned to one core (KINTALY_THREADS=1), and on every core, floor3 on its one; the median of
// the pairs' times and of their ratios, and the first run of the program.
void compareProcesses(const std::string& path, long long lines, int pairs,
                      std::vector<std::string>& summary) {
    for (bool oneCore : {true, false}) {
        std::vector<std::string> program = {KINTALY_PROGRAM, "--print", "summary", path};
        std::vector<std::string> floor = {KINTALY_FLOOR3, path};
        if (oneCore) {
            program.insert(program.begin(), {"env", "KINTALY_THREADS=1"});
            program = pinned(program);
            floor = pinned(floor);
        }
        double first = processMillis(program);
        Turns turns = takeTurns(floor, program, pairs);
        char line[256];
        std::snprintf(line, sizeof line,
                      "bench process lines=%lld threads=%u pairs=%d process_ms=%.1f "
                      "floor3_ms=%.1f ratio=%.2f first_ms=%.1f",
                      lines, oneCore ? 1U : std::thread::hardware_concurrency(), pairs, turns.runMs,
                      turns.baseMs, turns.ratio, first);
        summary.emplace_back(line);
    }
}
#endif

// A print run against the summary as whole processes taking turns: the median of the pairs'
// ratios. On one core, both pinned with KINTALY_THREADS=1; else both free on every core.
void compareWithSummary(const char* label, std::vector<std::string> words, bool oneCore,
                        const std::string& path, long long lines, int pairs,
                        std::vector<std::string>& summary) {
    auto command = [&](std::vector<std::string> print) {
        print.insert(print.begin(), {KINTALY_PROGRAM, "--print"});
        if (!oneCore) return print;
        print.insert(print.begin(), {"env", "KINTALY_THREADS=1"});
        return pinned(print);
    };
    words.insert(words.begin() + 1, path);
    std::vector<std::string> run = command(words), plain = command({"summary", path});
    Turns turns = takeTurns(plain, run, pairs);
    char line[256];
    std::snprintf(line, sizeof line,
                  "bench process %s lines=%lld threads=%s pairs=%d ms=%.1f summary_ms=%.1f "
                  "ratio=%.2f",
                  label, lines,
                  oneCore ? "1" : std::to_string(std::thread::hardware_concurrency()).c_str(),
                  pairs, turns.runMs, turns.baseMs, turns.ratio);
    summary.emplace_back(line);
}

// Every finding written as TSV, and the HTML report, on one core and on every core.
void compareCheckProcesses(const std::string& path, long long lines, int pairs,
                           std::vector<std::string>& summary) {
    for (bool oneCore : {true, false})
        compareWithSummary("checks", {"checks", "--format", "tsv"}, oneCore, path, lines, pairs,
                           summary);
}
void compareReportProcesses(const std::string& path, long long lines, int pairs,
                            std::vector<std::string>& summary) {
    for (bool oneCore : {true, false})
        compareWithSummary("report", {"report", "--format", "html"}, oneCore, path, lines, pairs,
                           summary);
}

// Two versions of a generated file compared on every core, against one load of the newer
// (one person in a hundred removed, added or with a birth moved, by bench/edit_tree.py), with
// the references kept and with every one renumbered: the median time and the peak memory.
void compareVersions(long long persons, std::vector<std::string>& summary) {
    std::string base = generated(persons, "sequential");
    for (bool renumber : {false, true}) {
        std::string edited = base + (renumber ? ".renumbered" : ".edited");
        if (!fs::exists(edited)) {
            std::string command = "python3 '" KINTALY_EDIT_TREE "' '" + base + "' '" + edited +
                                  ".part'" + (renumber ? " --renumber" : "") + " && mv '" + edited +
                                  ".part' '" + edited + "'";
            if (std::system(command.c_str()) != 0) {
                std::fprintf(stderr, "could not edit %s\n", base.c_str());
                std::exit(1);
            }
        }
        std::vector<std::string> compare = {KINTALY_PROGRAM, "--print",  "compare=" + base,
                                            edited,          "--format", "tsv"};
        std::vector<std::string> load = {KINTALY_PROGRAM, "--print", "summary", edited};
        Turns turns = takeTurns(load, compare, 3);
        char line[256];
        std::snprintf(line, sizeof line,
                      "bench compare persons=%lld references=%s threads=%u compare_ms=%.1f "
                      "load_ms=%.1f ratio=%.2f peak_mb=%.1f load_peak_mb=%.1f memory_ratio=%.2f",
                      persons, renumber ? "renumbered" : "kept",
                      std::thread::hardware_concurrency(), turns.runMs, turns.baseMs, turns.ratio,
                      turns.runPeakMb, turns.basePeakMb, turns.runPeakMb / turns.basePeakMb);
        summary.emplace_back(line);
    }
}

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
    // --checks: only the cost of the data checks, in the process and as whole processes, on
    // the 1- and 10-million-line files.
    if (argc > 1 && std::strcmp(argv[1], "--checks") == 0) {
        std::vector<std::string> lines;
        std::string path = generated(100000, "sequential");
        checksCost(path, countLines(path), lines);
        for (long long persons : {100000LL, 1000000LL})
            compareCheckProcesses(generated(persons, "sequential"),
                                  countLines(generated(persons, "sequential")), 9, lines);
        for (const std::string& l : lines) std::printf("%s\n", l.c_str());
        return 0;
    }
    // --report: only the HTML report against the summary, on the 1- and 10-million-line files.
    if (argc > 1 && std::strcmp(argv[1], "--report") == 0) {
        std::vector<std::string> lines;
        for (long long persons : {100000LL, 1000000LL})
            compareReportProcesses(generated(persons, "sequential"),
                                   countLines(generated(persons, "sequential")), 3, lines);
        for (const std::string& l : lines) std::printf("%s\n", l.c_str());
        return 0;
    }
    // --compare: only two versions of the 1- and 10-million-line files compared.
    if (argc > 1 && std::strcmp(argv[1], "--compare") == 0) {
        std::vector<std::string> lines;
        for (long long persons : {100000LL, 1000000LL}) compareVersions(persons, lines);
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
        if (persons >= 100000) {
            compareCheckProcesses(generated(persons, "sequential"),
                                  countLines(generated(persons, "sequential")), 7, summary);
            compareReportProcesses(generated(persons, "sequential"),
                                   countLines(generated(persons, "sequential")), 3, summary);
        }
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
    compareVersions(sizes.back(), summary);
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
