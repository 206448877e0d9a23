#pragma once
// The data checks: every person or family whose data cannot be right (errors), is unlikely
// (warnings) or is worth knowing (info), each kind with a short code, its severity and, where it
// has one, a threshold. Dates are compared as the intervals of days they can mean: a finding is
// made only when it holds for every day both dates can mean.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/hooks.hpp"
#include "reports/check_marks.hpp"
#include "reports/life_events.hpp"
#include "screen/figure_rows.hpp"
#include "screen/paged_lines.hpp"

namespace kintaly::console {
struct Screen;
}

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
    disconnected,
    unknownSex,
};
inline constexpr std::size_t checkKinds = 41;

// A kind as the screens, the data and the settings name it.
struct CheckKindInfo {
    std::string_view code;  // "death-before-birth"
    Severity severity;
    std::string_view title;  // "Death before birth"
    int threshold;           // years, children, families, months or days; 0 for none
};
const CheckKindInfo& kindInfo(CheckKind kind);
std::string_view severityName(Severity s);

// The thresholds in force, by kind (the table's defaults unless set), the kinds turned off, and
// how far ABT, CAL and EST reach either side.
struct CheckSettings {
    std::array<int, checkKinds> threshold;
    std::array<bool, checkKinds> off{};
    int aboutYears = 2;
    CheckSettings();
    // "old-age=100", "possible-duplicate=off", "about-years=3": empty when taken, else why not.
    std::string set(std::string_view setting);
    // The settings that differ from the defaults ("old-age=100, about-years=3"), or "defaults".
    std::string differences() const;
};
// Settings from a checks.conf text: "CODE = VALUE" lines, "#" comments; the first line that
// cannot be taken, with its number and why, or empty.
std::string readCheckSettings(std::string_view text, CheckSettings& settings);

struct Finding {
    CheckKind kind;
    long long slot;       // the person, or 0 for a family
    long long family;     // the family's number from 1 in file order, or 0
    std::string reason;   // the dates and ages that make it, as written
    long long other = 0;  // a second person it names (a child, a spouse, a duplicate)
};
// A finding's reason whole, with the second person it names.
std::string reasonText(const loader::PersonTable& t, const Finding& f);

struct CheckFigures {
    std::vector<Finding> findings;  // by kind, in the order above, then in file order
    std::array<long long, checkKinds> count{};
    std::array<long long, 5> missingByLink{};  // FAMS, FAMC, HUSB, WIFE, CHIL
};
// `today` (a Julian Day Number) is the day "born over 110 years ago" counts from.
CheckFigures checkData(const loader::PersonTable& t, std::int32_t today,
                       const CheckSettings& settings = {});
// The heading of a kind as the screen gives it.
std::string_view checkTitle(CheckKind kind);
// Every kind: its code, severity, setting in force, what it found and how much of it is checked.
struct KindFigures {
    CheckKind kind;
    std::string setting;  // the threshold, "off", or "" for a kind without one
    long long count = 0, checked = 0;
};
std::vector<KindFigures> kindFigures(const loader::PersonTable& t, const CheckSettings& settings,
                                     const CheckMarks& marks, std::int32_t today);
void showCheckKinds(console::Screen& screen, const loader::PersonTable& t,
                    const CheckSettings& settings, CheckMarks& marks);

// A typed record number opens that record, through `open`. X marks the highlighted finding as
// checked (or not), H hides or shows the checked ones; with marks, they are kept.
void showDataChecks(console::Screen& screen, const loader::PersonTable& t,
                    const kit::RecordOpener& open, const CheckSettings& settings = {},
                    CheckMarks* marks = nullptr, bool hideChecked = false);
// A day of the clock as a Julian Day Number.
std::int32_t jdnOf(const console::ClockReading& day);

// Every finding as data, "born over 110 years ago" counted from `today`; hideChecked leaves out
// those marked as checked.
void checkListData(const loader::PersonTable& t, kit::FigureOut& out, const CheckSettings& settings,
                   bool hideChecked, std::int32_t today);
// Every kind with its setting, count and checked count as data.
void checkKindData(const loader::PersonTable& t, kit::FigureOut& out, const CheckSettings& settings,
                   std::int32_t today);

}  // namespace kintaly::reports
