#pragma once
// The rules of the data checks: every person or family whose data cannot be right (errors), is
// unlikely (warnings) or is worth knowing (info). Dates are compared as the intervals of days
// they can mean: a finding is made only when it holds for every day both dates can mean.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/hooks.hpp"
#include "reports/check_kinds.hpp"

namespace kintaly::model {
struct PersonTable;
}

namespace kintaly::reports {

// The links by kind, as the counts of missing records name them.
inline constexpr std::string_view linkNames[5] = {"FAMS", "FAMC", "HUSB", "WIFE", "CHIL"};

struct Finding {
    CheckKind kind;
    long long slot;       // the person, or 0 for a family
    long long family;     // the family's number from 1 in file order, or 0
    std::string reason;   // the dates and ages that make it, as written
    long long other = 0;  // a second person it names (a child, a spouse, a duplicate)
};
// A finding's reason whole, with the second person it names; appended to out.
std::string reasonText(const model::PersonTable& t, const Finding& f);
void appendReason(std::string& out, const model::PersonTable& t, const Finding& f);

struct CheckFigures {
    std::vector<Finding> findings;  // by kind, in the order above, then in file order
    std::array<long long, checkKinds> count{};
    std::array<long long, 5> missingByLink{};  // FAMS, FAMC, HUSB, WIFE, CHIL
};
// `today` (a Julian Day Number) is the day "born over 110 years ago" counts from.
CheckFigures checkData(const model::PersonTable& t, std::int32_t today,
                       const CheckSettings& settings = {});
// A day of the clock as a Julian Day Number.
std::int32_t jdnOf(const console::ClockReading& day);

// The 64-bit FNV-1a hash of bytes, continued from `hash` (the offset basis to begin).
inline constexpr std::uint64_t fnvOffsetBasis = 14695981039346656037u;
constexpr std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash = fnvOffsetBasis) {
    for (char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    return hash;
}

// Sorts values by the bits of key(value) from `low` up to `high`, keeping their order where
// those are equal: a pass for each 16 bits.
template <class T, class Key>
void radixSort(std::vector<T>& values, Key key, int low, int high) {
    std::vector<T> spare(values.size());
    for (int shift = low; shift < high; shift += 16) {
        std::vector<std::size_t> start(65537, 0);
        for (const T& v : values) ++start[(key(v) >> shift & 0xffff) + 1];
        for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
        for (const T& v : values) spare[start[key(v) >> shift & 0xffff]++] = v;
        values.swap(spare);
    }
}

}  // namespace kintaly::reports
