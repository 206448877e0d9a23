#pragma once
// The record scanner: one pass over the file that fills the person table.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace kintaly::model {
struct PersonTable;
}  // namespace kintaly::model

namespace kintaly::loader {

// How a file is read. The literal rules take values from fixed positions and substrings, as the
// files of the early 1990s were written; the structured reading follows levels, records and
// cross-references, which every file of today needs. The load is the one place that knows:
// it fills the table's columns and fields of its reading (model::PersonFields).
enum class Reading : std::uint8_t { structured, literal };

// What a load reports as it reads, for the caller to show: the loader draws nothing itself.
enum class LoadStage {
    reading,      // the load begins
    header,       // the header pass begins
    firstPerson,  // the header pass met the first person
    scanning      // the scan proper begins
};
struct LoadProgress {
    std::function<void(LoadStage)> stage;
    std::function<void()> familyReached;  // at each family record
    // The persons read before the current line, every few thousand lines, and once more after
    // the last line (`last`), telling whether that line reported a family record itself.
    std::function<void(long long persons, bool last, bool lastLineReported)> persons;
    std::function<void()> longLine;  // at each buffer of a line too long to keep
};

using model::PersonTable;

// How the structured reading may spread a load over threads: the file is cut before a record
// once a part holds partBytes, the parts are read side by side and joined in file order, and
// the table is byte for byte the one a single thread makes. A file under `smallest` bytes, and
// the literal rules, take one thread.
struct LoadSplit {
    unsigned threads = 1;
    std::size_t partBytes = 256 << 10;
    std::size_t smallest = 4 << 20;
};

// Reads the file of that name into t by the reading given, reporting its progress.
void readData(PersonTable& t, std::string_view fileName, Reading reading,
              const LoadProgress& progress = {}, const LoadSplit& split = {});

// The substrings a line is judged by, found anywhere in it; one bit each.
namespace lineTest {
inline constexpr std::uint32_t indi = 1u << 0;      // "@ INDI"
inline constexpr std::uint32_t occu = 1u << 1;      // "1 OCCU"
inline constexpr std::uint32_t immi = 1u << 2;      // "1 IMMI"
inline constexpr std::uint32_t deat = 1u << 3;      // "1 DEAT"
inline constexpr std::uint32_t buri = 1u << 4;      // "1 BURI"
inline constexpr std::uint32_t famsLink = 1u << 5;  // "FAMS @"
inline constexpr std::uint32_t fam = 1u << 6;       // "@ FAM"
inline constexpr std::uint32_t famsAt = 1u << 7;    // "@ FAMS"
inline constexpr std::uint32_t name = 1u << 8;      // "1 NAME"
inline constexpr std::uint32_t sex = 1u << 9;       // "1 SEX "
inline constexpr std::uint32_t date = 1u << 10;     // "2 DATE"
inline constexpr std::uint32_t plac = 1u << 11;     // "2 PLAC"
inline constexpr std::uint32_t husb = 1u << 12;     // "1 HUSB"
inline constexpr std::uint32_t wife = 1u << 13;     // "1 WIFE"
}  // namespace lineTest

// Every test the line passes. Each pattern holds a blank, so looking around each blank of the
// line finds every occurrence with one short scan.
std::uint32_t lineTests(std::string_view line);
// Whether the line holds "@ INDI" (the test that counts and opens persons).
bool holdsPersonRecord(std::string_view line);

}  // namespace kintaly::loader
