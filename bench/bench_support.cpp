/*
 * Times work in forked children and whole processes, and builds the input files those timings
 * read. The parent collects each child with wait4, which gives the peak memory of that child
 * alone. In-process works share one session, which loadWhole resets and refills, so a work that
 * reads the table has to come after a load in the same child. File makers return the path of an
 * existing file at once and write it only when it is absent, so a changed recipe takes effect only
 * after the old file is deleted.
 */
#include "bench_support.hpp"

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

#include "shell/main_flow.hpp"

namespace fs = std::filesystem;

namespace kintaly::bench {

// Runs each of the works `repeats` times in one child, taking turns, so that works compared with
// each other meet the same machine; the best time of each and the child's peak resident memory.
std::vector<Measure> inChild(int repeats, const std::vector<std::function<void()>>& works) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) std::exit(1);
    pid_t pid = fork();
    if (pid == 0) {
        // Starts above any real time, so the first round always replaces it. With two works and
        // two repeats the order is A, B, A, B, and B may use what A left in the session.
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
        // Leaves without exit handlers or stdio flushing, so output the parent had buffered before
        // the fork is not printed twice.
        _exit(0);
    }
    // The parent must drop its write end, or a child that dies without writing would leave the
    // read below waiting for ever instead of meeting end of file.
    close(pipeFds[1]);
    std::vector<double> best(works.size(), -1);
    auto bytes = static_cast<ssize_t>(best.size() * sizeof(double));
    // A short or empty read marks every work as -1, so a partial result is never taken for times.
    if (read(pipeFds[0], best.data(), static_cast<std::size_t>(bytes)) != bytes)
        best.assign(works.size(), -1);
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    std::vector<Measure> measures;
    // Linux gives ru_maxrss in kilobytes. The peak belongs to the child as a whole, so each work
    // gets the same figure.
    for (double ms : best) measures.push_back({ms, static_cast<double>(usage.ru_maxrss) / 1024.0});
    return measures;
}

Measure inChild(int repeats, const std::function<void()>& work) {
    return inChild(repeats, std::vector<std::function<void()>>{work})[0];
}

// One session for every load of a child, as the program keeps its table until the next load.
shell::Session& benchSession() {
    // After a fork each child has its own copy, so what it loads never reaches the parent or a
    // later child.
    static shell::Session session;
    return session;
}

void loadWhole(const std::string& path, loader::Reading reading) {
    shell::Session& session = benchSession();
    // Starts from a fresh session so that nothing set by an earlier load carries over; the reading
    // and file name must therefore be set after this.
    session = shell::Session{};
    session.reading = reading;
    session.fileName = path;
    shell::loadFile(session);
}

// Wall time and peak memory of a whole process, standard output thrown away.
ProcessRun runProcess(const std::vector<std::string>& command) {
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        std::vector<char*> args;
        // The pointers borrow from command, which stays alive until execvp replaces the process
        // image.
        for (const std::string& a : command) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp fails; the non-zero status makes the parent stop the whole
        // benchmark.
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

// Sorts its own copy, so the caller's order stays. 4, 1, 3 gives 3; 1, 2, 3, 10 gives 2.5; no
// values give 0.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

Turns takeTurns(const std::vector<std::string>& base, const std::vector<std::string>& run,
                int pairs) {
    std::vector<double> runMs, baseMs, ratios;
    Turns t;
    for (int i = 0; i < pairs; ++i) {
        ProcessRun b = runProcess(base), r = runProcess(run);
        baseMs.push_back(b.millis);
        runMs.push_back(r.millis);
        ratios.push_back(r.millis / b.millis);
        t.basePeakMb = std::max(t.basePeakMb, b.peakMb);
        t.runPeakMb = std::max(t.runPeakMb, r.peakMb);
    }
    t.runMs = median(runMs);
    t.baseMs = median(baseMs);
    // Median of the ratios within pairs, not the ratio of the medians, so a slow spell hitting
    // both runs of a pair cancels out. Base 100, 200, 100 and run 110, 220, 150 give 1.1, where
    // the medians alone would give 1.5.
    t.ratio = median(ratios);
    return t;
}

long long floorPasses(const std::string& path) {
    static const char* const patterns[] = {"@ INDI", "1 NAME", "1 SEX",  "2 DATE", "1 DEAT",
                                           "FAMS @", "@ FAM",  "1 HUSB", "1 WIFE"};
    long long hits = 0;
    for (int pass = 0; pass < 3; ++pass) {
        std::ifstream in(path);
        std::string line;
        // A line counts once for each pattern it contains, and every pattern is searched even
        // after a hit.
        while (std::getline(in, line))
            for (const char* p : patterns) hits += line.find(p) != std::string::npos;
    }
    return hits;
}

// A last line without a newline still counts: "a\nb" gives 2.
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
        // Written under a .part name and moved only on success, so a failed run leaves nothing
        // that the existence check would accept.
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
        // Both strings are 12 bytes, so the file keeps its size and the other bytes are left
        // unconverted.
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
    // For 3 persons the wide file has 12 lines and the plain one 14, so the two compare fairly
    // only per line.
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

}  // namespace kintaly::bench
