#pragma once
// What every benchmark uses: measuring in a child process, loading into one session, running the
// program as a whole process, and the generated files measured.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "loader/record_scanner.hpp"
#include "shell/program.hpp"

namespace kintaly::bench {

struct Measure {
    double millis = 0;
    double peakMb = 0;
};

// Runs each of the works `repeats` times in one child, taking turns, so that works compared with
// each other meet the same machine; the best time of each and the child's peak resident memory.
std::vector<Measure> inChild(int repeats, const std::vector<std::function<void()>>& works);
Measure inChild(int repeats, const std::function<void()>& work);
// One session for every load of a child, as the program keeps its table until the next load.
shell::Session& benchSession();
void loadWhole(const std::string& path, loader::Reading reading = loader::Reading::structured);

struct ProcessRun {
    double millis = 0;
    double peakMb = 0;
};
// Wall time and peak memory of a whole process, standard output thrown away.
ProcessRun runProcess(const std::vector<std::string>& command);
double processMillis(const std::vector<std::string>& command);
double median(std::vector<double> values);
// Two whole processes taking turns `pairs` times, the base first: the median of each one's times
// and of the ratios run / base, and the largest peak memory of each.
struct Turns {
    double runMs = 0, baseMs = 0, ratio = 0, runPeakMb = 0, basePeakMb = 0;
};
Turns takeTurns(const std::vector<std::string>& base, const std::vector<std::string>& run,
                int pairs);

// The passes of the reading floor over a file, and its lines.
long long floorPasses(const std::string& path);
long long countLines(const std::string& path);
// The files measured, made once in the bench folder: generated trees (sequential or shuffled
// ids), a copy declaring code page 437, a file of families (one with every child), persons only.
std::string generated(long long persons, const std::string& ids);
std::string asCodePage437(const std::string& path);
std::string familyFile(long long persons, bool oneWide);
std::string barePersonsFile();

}  // namespace kintaly::bench
