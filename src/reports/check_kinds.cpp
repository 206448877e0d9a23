/*
 * Holds the table of data checks and the settings that adjust it. The table is constant; a
 * CheckSettings starts from its numbers and keeps its own copies, which set() changes one
 * CODE=VALUE at a time. readCheckSettings cuts a text into lines and feeds them to set(), which
 * answers with an empty string when it took the value and with a message when it did not.
 * checkTitle, thresholdText, inForce and differences then turn the numbers in force back into
 * text. Kinds are found by position, so the table's rows must stand in the order of CheckKind.
 */
#include "reports/check_kinds.hpp"

#include "text/text_ops.hpp"

namespace kintaly::reports {

namespace {

using E = Severity;
// clang-format off
constexpr CheckKindInfo kinds[checkKinds] = {
    {"missing-record",         E::error,   "Links to records that are not in the file", 0, 0},
    {"wrong-record-type",      E::error,   "Links to a record of the other kind", 0, 0},
    {"xref-case",              E::error,   "Links that match a record only in other case", 0, 0},
    {"shared-xref",            E::error,   "Cross-references used for two records", 0, 0},
    {"missing-back-link",      E::warning, "Links one record makes and the other does not", 0, 0},
    {"repeated-link",          E::warning, "The same link given twice", 0, 0},
    {"own-ancestor",           E::error,   "Persons recorded as their own ancestor", 0, 0},
    {"empty-family",           E::warning, "Families with no spouse and no child", 0, 0},
    {"sex-role",               E::warning, "Husbands recorded as women, wives as men", 0, 0},
    {"unread-date",            E::warning, "Dates the date reading does not understand", 0, 0},
    {"no-name",                E::warning, "Persons without a name", 0, 0},
    {"death-before-birth",     E::error,   "Death before birth", 0, 0},
    {"baptism-before-birth",   E::error,   "Baptism or christening before birth", 0, 0},
    {"death-before-baptism",   E::error,   "Death before baptism or christening", 0, 0},
    {"burial-before-death",    E::error,   "Burial before death", 0, 0},
    {"burial-before-birth",    E::error,   "Burial before birth", 0, 0},
    {"event-before-birth",     E::error,   "Other events of a person before the birth", 0, 0},
    {"event-after-death",      E::error,   "Other events of a person after the death", 0, 0},
    {"contradicted-no",        E::error,   "Events the file also says did not happen", 0, 0},
    {"impossible-age",         E::error,   "Age at death over {} years", 122, 0},
    {"old-age",                E::warning, "Age at death over {} years", 105, 0},
    {"marriage-before-birth",  E::error,   "Marriage before birth", 0, 0},
    {"marriage-after-death",   E::error,   "Marriage after death", 0, 0},
    {"young-marriage",         E::warning, "Marriage under the age of {}", 14, 0},
    {"old-marriage",           E::warning, "Marriage over the age of {}", 80, 0},
    {"spouse-age-gap",         E::warning, "Spouses born over {} years apart", 30, 0},
    {"parent-born-after-child",E::error,   "Parent born after the child", 0, 0},
    {"impossible-mother-age",  E::error,   "Mother under {low} or over {} at a birth", 70, 8},
    {"impossible-father-age",  E::error,   "Father under {low} or over {} at a birth", 100, 10},
    {"child-after-mother-death", E::error, "Child born after the mother's death", 0, 0},
    {"child-after-father-death", E::error, "Child born {} months after father died", 10, 0},
    {"young-mother",           E::warning, "Mother under {} at a child's birth", 13, 0},
    {"old-mother",             E::warning, "Mother over {} at a child's birth", 55, 0},
    {"young-father",           E::warning, "Father under {} at a child's birth", 14, 0},
    {"old-father",             E::warning, "Father over {} at a child's birth", 80, 0},
    {"siblings-too-close",     E::warning, "A mother's children born under {} months apart", 7, 0},
    {"children-span",          E::warning, "A mother's first to last child over {} years", 25, 0},
    {"possible-duplicate",     E::warning, "Possible duplicates", 2, 0,
     "the same name and birth as"},
    {"married-often",          E::info,    "Persons married in more than {} families", 3, 0},
    {"many-children",          E::info,    "Families with more than {} children", 15, 0},
    {"no-death-but-old",       E::info,    "No death or burial, born over {} years ago", 110, 0},
    {"several-parent-families", E::info,   "Persons in more than one parents' family", 0, 0},
    {"several-birth-families", E::warning, "Two birth families with other parents", 0, 0},
    {"disconnected",           E::info,    "Persons with no parents, spouses or children", 0, 0},
    {"unknown-sex",            E::info,    "Persons of unknown sex", 0, 0},
};
// clang-format on

}  // namespace

// The enum value is the row's index, with no search and no bounds check: a kind added to CheckKind
// needs its row at the same place here, and checkKinds raised with it.
const CheckKindInfo& kindInfo(CheckKind kind) {
    return kinds[static_cast<std::size_t>(kind)];
}

std::string_view severityName(Severity s) {
    return s == Severity::error ? "error" : s == Severity::warning ? "warning" : "info";
}

// Puts the numbers in force into the title's marks. With 8 and 70, "Mother under {low} or over {}
// at a birth" becomes "Mother under 8 or over 70 at a birth". A title without marks comes back as
// it is, and only the first of each mark is replaced.
std::string checkTitle(CheckKind kind, const CheckSettings& settings) {
    const CheckKindInfo& info = kindInfo(kind);
    auto k = static_cast<std::size_t>(kind);
    std::string title(info.title);
    for (auto [mark, value] : {std::pair{std::string_view("{low}"), settings.low[k]},
                               std::pair{std::string_view("{}"), settings.threshold[k]}})
        if (std::size_t at = title.find(mark); at != std::string::npos)
            title.replace(at, mark.size(), std::to_string(value));
    return title;
}

// threshold and low have no initializers in the class, so they hold nothing usable until this loop
// has copied the table's numbers.
CheckSettings::CheckSettings() {
    for (std::size_t k = 0; k < checkKinds; ++k) {
        threshold[k] = kinds[k].threshold;
        low[k] = kinds[k].low;
    }
}

const CheckSettings& defaultCheckSettings() {
    // Built on the first call and shared by all callers afterwards; the language makes that first
    // construction safe across threads.
    static const CheckSettings defaults;
    return defaults;
}

std::string CheckSettings::thresholdText(std::size_t kind) const {
    // Whether a kind has a threshold, or a low bound, is asked of the table and not of the
    // settings, so the form of the text stays the same whatever was set.
    if (kinds[kind].threshold == 0) return {};
    std::string high = std::to_string(threshold[kind]);
    return kinds[kind].low == 0 ? high : std::to_string(low[kind]) + "-" + high;
}

// A kind that is on but has no threshold gives empty text, just as an unknown code does.
std::string CheckSettings::inForce(std::string_view code) const {
    if (code == "about-years") return std::to_string(aboutYears);
    for (std::size_t k = 0; k < checkKinds; ++k)
        if (kinds[k].code == code) return off[k] ? "off" : thresholdText(k);
    return {};
}

// Tries the birth ranges first, then about-years, then the kinds of the table. Values are checked
// in full before anything is stored, so a refused setting leaves the settings as they were.
std::string CheckSettings::set(std::string_view setting) {
    std::size_t equals = setting.find('=');
    if (equals == std::string_view::npos)
        return "a setting is CODE=VALUE, not '" + text::escapedControls(setting) + "'";
    std::string_view code = text::trimBlanksAndTabs(setting.substr(0, equals));
    std::string_view value = text::trimBlanksAndTabs(setting.substr(equals + 1));
    // What the messages quote is outside input: its control bytes are shown, not sent.
    std::string quoted = text::escapedControls(value);
    long long number = -1;
    // Digits alone are let through, so a sign or a blank inside makes it no number, and at most
    // six of them, so that stoll can neither throw nor overflow. Otherwise number stays -1.
    bool isNumber = !value.empty() && value.size() <= 6 &&
                    value.find_first_not_of("0123456789") == std::string_view::npos;
    if (isNumber) number = std::stoll(std::string(value));
    // How far apart relatives' births lie, for the birth ranges: "birth-range-mother=12-55".
    struct RangeSetting {
        std::string_view code;
        // Point into this object's ranges, so that storing through them changes the settings. A
        // null least marks a setting that takes a single number.
        int *least, *most;
    };
    const RangeSetting rangeSettings[] = {
        {"birth-range-mother", &ranges.motherLeast, &ranges.motherMost},
        {"birth-range-father", &ranges.fatherLeast, &ranges.fatherMost},
        {"birth-range-spouses", nullptr, &ranges.spouses},
        {"birth-range-siblings", nullptr, &ranges.siblings},
    };
    for (const RangeSetting& r : rangeSettings) {
        if (r.code != code) continue;
        std::size_t dash = value.find('-');
        std::string_view first = dash == std::string_view::npos ? "" : value.substr(0, dash);
        std::string_view second = dash == std::string_view::npos ? value : value.substr(dash + 1);
        // Gives -1 for an empty part, a part with other characters or one of more than three
        // digits; the bounds below then refuse it. So "12-55-60" fails, its second part being
        // "55-60".
        auto years = [](std::string_view v) {
            bool digits = !v.empty() && v.size() <= 3 &&
                          v.find_first_not_of("0123456789") == std::string_view::npos;
            return digits ? std::stoi(std::string(v)) : -1;
        };
        // Without a dash the value is the upper bound alone and the lower one in force stays:
        // "birth-range-mother=50" changes only the most, and is refused if the least is above 50.
        int least = r.least ? (dash == std::string_view::npos ? *r.least : years(first)) : 0;
        int most = years(second);
        if ((dash != std::string_view::npos && !r.least) || least < 0 || most < 1 || most > 200 ||
            least > most)
            return std::string(code) +
                   (r.least ? " takes LEAST-MOST years (up to 200), not '"
                            : " takes a number of years from 1 to 200, not '") +
                   quoted + "'";
        if (r.least) *r.least = least;
        *r.most = most;
        return {};
    }
    if (code == "about-years") {
        if (!isNumber || number > 100)
            return "about-years takes a number of years from 0 to 100, not '" + quoted + "'";
        aboutYears = static_cast<int>(number);
        return {};
    }
    for (std::size_t k = 0; k < checkKinds; ++k) {
        if (kinds[k].code != code) continue;
        // Switching a kind off leaves its numbers alone, so switching it on again brings them
        // back.
        if (value == "off" || value == "on") {
            off[k] = value == "off";
            return {};
        }
        if (kinds[k].threshold == 0)
            return std::string(code) + " has no threshold; it takes on or off, not '" + quoted +
                   "'";
        // A kind with two bounds takes "LOW-HIGH" (or the high one alone).
        std::size_t dash = kinds[k].low == 0 ? std::string_view::npos : value.find('-');
        // Starts from the low bound in force, which a high number given alone keeps. With a low of
        // 8, "impossible-mother-age=60" gives 8-60, while "5" is refused because the low must stay
        // below the high.
        long long lowNumber = low[k];
        if (dash != std::string_view::npos) {
            std::string_view first = value.substr(0, dash), second = value.substr(dash + 1);
            auto digits = [](std::string_view v) {
                return !v.empty() && v.size() <= 6 &&
                       v.find_first_not_of("0123456789") == std::string_view::npos;
            };
            // A value with a dash failed the digits test above, so isNumber is decided anew from
            // its two parts: "10-60" gives a low of 10 and a high of 60.
            isNumber = digits(first) && digits(second);
            if (isNumber) {
                lowNumber = std::stoll(std::string(first));
                number = std::stoll(std::string(second));
            }
        }
        // Kinds without a low bound have 0 there and pass the low tests. The limit of 10000 also
        // keeps both numbers within int for the casts below.
        if (!isNumber || number < 1 || number > 10000 || lowNumber < 0 || lowNumber >= number)
            return std::string(code) +
                   (kinds[k].low == 0 ? " takes a number from 1 to 10000, on or off, not '"
                                      : " takes LOW-HIGH years (HIGH from 1 to 10000), on or "
                                        "off, not '") +
                   quoted + "'";
        threshold[k] = static_cast<int>(number);
        low[k] = static_cast<int>(lowNumber);
        return {};
    }
    return "no data check is called '" + text::escapedControls(code) + "'";
}

std::string CheckSettings::differences() const {
    std::string out;
    auto note = [&out](std::string text) { out += (out.empty() ? "" : ", ") + text; };
    const model::RangeSettings defaults;
    auto pair = [](int least, int most) {
        return std::to_string(least) + "-" + std::to_string(most);
    };
    if (ranges.motherLeast != defaults.motherLeast || ranges.motherMost != defaults.motherMost)
        note("birth-range-mother=" + pair(ranges.motherLeast, ranges.motherMost));
    if (ranges.fatherLeast != defaults.fatherLeast || ranges.fatherMost != defaults.fatherMost)
        note("birth-range-father=" + pair(ranges.fatherLeast, ranges.fatherMost));
    if (ranges.spouses != defaults.spouses)
        note("birth-range-spouses=" + std::to_string(ranges.spouses));
    if (ranges.siblings != defaults.siblings)
        note("birth-range-siblings=" + std::to_string(ranges.siblings));
    for (std::size_t k = 0; k < checkKinds; ++k) {
        // A kind that is off is noted as off only, even when its numbers were changed too.
        if (off[k])
            note(std::string(kinds[k].code) + "=off");
        else if (threshold[k] != kinds[k].threshold || low[k] != kinds[k].low)
            note(std::string(kinds[k].code) + "=" + thresholdText(k));
    }
    // The 2 repeats the initial value of aboutYears in the class; the two must change together, or
    // untouched settings would be listed as a difference.
    if (aboutYears != 2) note("about-years=" + std::to_string(aboutYears));
    return out.empty() ? "defaults" : out;
}

// Stops at the first line refused, with the lines before it already applied to settings. When a
// code comes twice, the later line wins.
std::string readCheckSettings(std::string_view text, CheckSettings& settings) {
    // Left in place, the mark would become part of the first line's code, which would then match
    // nothing.
    if (text.substr(0, 3) == "\xef\xbb\xbf") text.remove_prefix(3);  // a UTF-8 byte order mark
    int number = 0;
    // The bound includes text.size(), so an empty text or one ending in a line feed gives one last
    // empty line, which is skipped. Moving at past the line feed before any continue keeps the
    // loop advancing.
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++number;
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (text::trimBlanksAndTabs(line).empty()) continue;
        if (std::string why = settings.set(line); !why.empty())
            return "line " + std::to_string(number) + ": " + why;
    }
    return {};
}

}  // namespace kintaly::reports
