#pragma once
// The rules of the data checks: every person or family whose data cannot be right (errors), is
// unlikely (warnings) or is worth knowing (info). Dates are compared as the intervals of days
// they can mean: a finding is made only when it holds for every day both dates can mean.
#include <array>
#include <cstdint>
#include <cstring>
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
    std::string reason;   // the dates and ages that make it, as written (read it by reasonOf)
    long long other = 0;  // a second person it names (a child, a spouse, a duplicate)
};
// What a finding says before the second person it names: its reason, else what its kind says.
std::string_view reasonOf(const Finding& f);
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

// A 64-bit hash of bytes, eight at a time (MurmurHash64A's steps): a name key hashed in a few
// multiplications rather than one a byte.
inline std::uint64_t keyHash(std::string_view bytes) {
    constexpr std::uint64_t m = 0xc6a4a7935bd1e995u;
    auto mixed = [](std::uint64_t w) {
        w *= m;
        w ^= w >> 47;
        return w * m;
    };
    std::uint64_t h = 0x9e3779b97f4a7c15u ^ (bytes.size() * m);
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, bytes.data() + i, 8);
        h = (h ^ mixed(w)) * m;
    }
    if (i < bytes.size()) {
        std::uint64_t w = 0;
        std::memcpy(&w, bytes.data() + i, bytes.size() - i);
        h = (h ^ mixed(w)) * m;
    }
    h ^= h >> 47;
    h *= m;
    return h ^ (h >> 47);
}

}  // namespace kintaly::reports
