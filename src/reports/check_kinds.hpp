#pragma once
// The kinds of data check: each with a short code, its severity and, where it has one, a
// threshold; and the settings that move the thresholds or turn kinds off (checks.conf, --check).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/birth_range.hpp"

namespace kintaly::reports {

enum class Severity : std::uint8_t { error, warning, info };

enum class CheckKind : std::uint8_t {
    // structure
    missingRecord,
    wrongRecordType,
    xrefCase,
    sharedXref,
    missingBackLink,
    repeatedLink,
    ownAncestor,
    emptyFamily,
    sexRole,
    unreadDate,
    noName,
    // one person
    deathBeforeBirth,
    baptismBeforeBirth,
    deathBeforeBaptism,
    burialBeforeDeath,
    burialBeforeBirth,
    eventBeforeBirth,
    eventAfterDeath,
    contradictedNo,
    impossibleAge,
    oldAge,
    // marriage
    marriageBeforeBirth,
    marriageAfterDeath,
    youngMarriage,
    oldMarriage,
    spouseAgeGap,
    // parents and children
    parentBornAfterChild,
    impossibleMotherAge,
    impossibleFatherAge,
    childAfterMotherDeath,
    childAfterFatherDeath,
    youngMother,
    oldMother,
    youngFather,
    oldFather,
    siblingsTooClose,
    childrenSpan,
    possibleDuplicate,
    // worth knowing
    marriedOften,
    manyChildren,
    noDeathButOld,
    severalParentFamilies,
    severalBirthFamilies,
    disconnected,
    unknownSex,
};
inline constexpr std::size_t checkKinds = 45;

// A kind as the screens, the data and the settings name it.
struct CheckKindInfo {
    std::string_view code;  // "death-before-birth"
    Severity severity;
    std::string_view title;  // "Death before birth"; "{}" stands for the threshold, "{low}" the low
    int threshold;           // years, children, families, months or days; 0 for none
    int low;                 // a lower bound beside it ("8-70"); 0 for none
    // What every finding of the kind says, where the finding holds no reason of its own (a kind
    // of tens of thousands of findings all saying one text keeps no copy in each).
    std::string_view says = {};
};
const CheckKindInfo& kindInfo(CheckKind kind);
std::string_view severityName(Severity s);

// The thresholds in force, by kind (the table's defaults unless set), the kinds turned off, and
// how far ABT, CAL and EST reach either side.
struct CheckSettings {
    std::array<int, checkKinds> threshold, low;
    std::array<bool, checkKinds> off{};
    int aboutYears = 2;
    model::RangeSettings ranges;  // how far apart relatives' births lie, for the birth ranges
    unsigned threads = 1;         // how many the checks may run on at once (no threshold)
    CheckSettings();
    // "old-age=100", "possible-duplicate=off", "about-years=3": empty when taken, else why not.
    std::string set(std::string_view setting);
    // The settings that differ from the defaults ("old-age=100, about-years=3"), or "defaults".
    std::string differences() const;
    // A kind's threshold as a setting writes it ("105", "8-70"); empty for none.
    std::string thresholdText(std::size_t kind) const;
    // What a code is set to, for the help: a kind's threshold or "off", about-years' years;
    // empty for a code of neither.
    std::string inForce(std::string_view code) const;
};
// The settings of a run without checks.conf or --check: what the statistics leave out by.
const CheckSettings& defaultCheckSettings();
// Settings from a checks.conf text: "CODE = VALUE" lines, "#" comments; the first line that
// cannot be taken, with its number and why, or empty.
std::string readCheckSettings(std::string_view text, CheckSettings& settings);

// The heading of a kind with the thresholds in force ("Marriage under the age of 10").
std::string checkTitle(CheckKind kind, const CheckSettings& settings);

}  // namespace kintaly::reports
