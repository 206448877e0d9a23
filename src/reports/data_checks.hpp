#pragma once
// The data checks: every person or family whose data cannot be right, with the reason, grouped
// by kind, the most serious first.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "reports/life_events.hpp"
#include "screen/paged_lines.hpp"

namespace kintaly::console {
struct Screen;
}

namespace kintaly::reports {

enum class CheckKind : std::uint8_t {
    missingRecord,  // a FAMS, FAMC, HUSB, WIFE or CHIL link to a record not in the file
    sharedXref,     // one cross-reference on two records
    deathBeforeBirth,
    childAfterMotherDied,
    childLongAfterFatherDied,  // more than a year after
    marriageAfterDeath,
    motherUnder12,
    motherOver55,
    marriageUnder14,
    ageOver120,
    noName,
    unreadDate,
};
inline constexpr std::size_t checkKinds = 12;

struct Finding {
    CheckKind kind;
    long long slot;    // the person, or 0 for a family
    long long family;  // the family's number from 1 in file order, or 0 for a person
    std::string reason;
    long long child = 0;  // the child a parent's finding is about ("..., child X [n] born Y")
};
// A finding's reason whole, with the child it names.
std::string reasonText(const loader::PersonTable& t, const Finding& f);
struct CheckFigures {
    std::vector<Finding> findings;  // by kind, in the order above, then in file order
    std::array<long long, checkKinds> count{};
    std::array<long long, 5> missingByLink{};  // FAMS, FAMC, HUSB, WIFE, CHIL
};
CheckFigures checkData(const loader::PersonTable& t);
// The heading of a kind as the screen gives it.
std::string_view checkTitle(CheckKind kind);
// A typed record number opens that record, through `open`.
void showDataChecks(console::Screen& screen, const loader::PersonTable& t,
                    const kit::RecordOpener& open);

}  // namespace kintaly::reports
