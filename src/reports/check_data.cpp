/*
 * Turns the findings of the data checks into data rows, either one for each finding or one for
 * each kind of check. Both writers first read the marks that say which findings have been checked,
 * from the folder they are given, and then match them by the key of each finding. checkListData
 * fills one row again and again, while checkKindData takes its counts from kindFigures and adds a
 * last row for a setting that belongs to no kind.
 */
#include "reports/check_data.hpp"

#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/person_data.hpp"
#include "reports/life_events.hpp"

namespace kintaly::reports {

namespace colour = kit::colour;

// Makes one entry for each kind, in the order of their numbers, so that a finding's kind can serve
// as the index when the checked ones are counted. A kind that is off shows "off" in place of its
// threshold.
std::vector<KindFigures> kindFigures(const model::PersonTable& t, const CheckFigures& c,
                                     const CheckSettings& settings, const CheckMarks& marks) {
    std::vector<KindFigures> out;
    for (std::size_t k = 0; k < checkKinds; ++k) {
        std::string setting = settings.off[k] ? "off" : settings.thresholdText(k);
        out.push_back({static_cast<CheckKind>(k), setting, c.count[k], 0});
    }
    for (const Finding& f : c.findings)
        if (marks.has(findingKey(t, f))) ++out[static_cast<std::size_t>(f.kind)].checked;
    return out;
}

void checkListData(const model::PersonTable& t, const CheckFigures& c, kit::FigureOut& out,
                   const CheckSettings& settings, bool hideChecked,
                   const std::string& marksFolder) {
    reports::CheckMarks marks;
    // The folder has to be set before readMarks is called, which takes it from marks.
    marks.stateFolder = marksFolder;
    reports::readMarks(t, marks);
    out.columns({"kind", "severity", "record", "xref", "other_record", "other_xref", "family_xref",
                 "detail", "checked"});
    // A finding of a kind with a threshold says the one in force: "aged 8 (marriage under the
    // age of 10)".
    std::array<std::string, checkKinds> limit;
    // Worked out once for each kind instead of for each finding. Kinds without a threshold keep an
    // empty text, so adding it to the detail changes nothing.
    for (std::size_t k = 0; k < checkKinds; ++k) {
        if (kindInfo(static_cast<CheckKind>(k)).threshold == 0) continue;
        std::string title = checkTitle(static_cast<CheckKind>(k), settings);
        // tolower is undefined for negative values other than EOF, which a plain char can hold,
        // hence the cast to unsigned char.
        title[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(title[0])));
        limit[k] = " (" + title + ")";
    }
    // A row is filled again for each finding: its texts keep their room from row to row.
    auto setText = [](kit::FigureValue& cell, std::string_view text) {
        if (auto* s = std::get_if<std::string>(&cell))
            s->assign(text);
        else
            cell = std::string(text);
    };
    // Fills the slot and the reference beside it. Slot 0 or below means no person, and both cells
    // must then be emptied, or they would still show the person of the row before.
    auto setPerson = [&](std::vector<kit::FigureValue>& row, std::size_t at, long long slot) {
        if (slot <= 0) {
            row[at] = {};
            row[at + 1] = {};
            return;
        }
        row[at] = slot;
        setText(row[at + 1], t.value(t.personXref[static_cast<std::size_t>(slot)]));
    };
    // A finding's other person (a possible duplicate's, mostly) lies anywhere in the table, and
    // each row would wait on memory for their reference and name: these are fetched ahead, the
    // columns a few findings before the texts they point to. (Written where the row is made: a
    // helper that only fetches is dropped by the compiler as doing nothing.)
    constexpr std::size_t textsAhead = 8, columnsAhead = 16;
    // Past the last finding this gives 0, the slot that stands for nobody: with 20 findings, row 4
    // already looks for number 20 and fetches nothing.
    auto otherAt = [&](std::size_t at) {
        return at < c.findings.size() ? static_cast<std::size_t>(c.findings[at].other) : 0;
    };
    kit::eachRow(out, c.findings.size(), 9, [&](std::size_t i, std::vector<kit::FigureValue>& row) {
        // Finding 20 has its columns fetched at row 4 and its texts at row 12, and is written at
        // row 20. The texts come later because their address is read from those columns. Fetching
        // ahead affects speed only, not the rows.
        if (std::size_t s = otherAt(i + columnsAhead); s > 0) {
            __builtin_prefetch(&t.personXref[s]);
            __builtin_prefetch(&t.nameValue[s]);
            __builtin_prefetch(&t.nameParts[s]);
        }
        if (std::size_t s = otherAt(i + textsAhead); s > 0) {
            __builtin_prefetch(t.value(t.personXref[s]).data());
            __builtin_prefetch(t.value(t.nameValue[s]).data());
        }
        const reports::Finding& f = c.findings[i];
        // With no marks at all, the key of the finding is not even built.
        bool checked = !marks.keys.empty() && marks.has(reports::findingKey(t, f));
        if (checked && hideChecked) return false;
        const reports::CheckKindInfo& kind = reports::kindInfo(f.kind);
        setText(row[0], kind.code);
        setText(row[1], reports::severityName(kind.severity));
        setPerson(row, 2, f.slot);
        setPerson(row, 4, f.other);
        // Families are numbered from 1 in a finding, with 0 for none, so family 1 is families[0].
        if (f.family > 0)
            setText(row[6], t.value(t.families[static_cast<std::size_t>(f.family - 1)].xref));
        else
            row[6] = {};
        // Clears the detail of the row before and makes sure the cell holds a string: std::get
        // would throw on any other type, and appendReason adds to what is there.
        setText(row[7], {});
        auto& detail = std::get<std::string>(row[7]);
        reports::appendReason(detail, t, f);
        detail += limit[static_cast<std::size_t>(f.kind)];
        row[8] = checked;
        return true;
    });
}

void checkKindData(const model::PersonTable& t, const CheckFigures& found, kit::FigureOut& out,
                   const CheckSettings& settings, const std::string& marksFolder) {
    reports::CheckMarks marks;
    marks.stateFolder = marksFolder;
    reports::readMarks(t, marks);
    out.columns({"kind", "severity", "setting", "value", "count", "checked"});
    for (const reports::KindFigures& k : reports::kindFigures(t, found, settings, marks)) {
        const reports::CheckKindInfo& info = reports::kindInfo(k.kind);
        kit::FigureValue value;
        // "off" has to be caught before the conversion, since std::stoll throws on text without a
        // number. A threshold such as "10" becomes the number 10, and a kind with no setting
        // leaves the value empty.
        if (k.setting == "off") {
            value = std::string("off");
        } else if (!k.setting.empty()) {
            value = std::stoll(k.setting);
        }
        out.row({std::string(info.code), std::string(reports::severityName(info.severity)),
                 k.setting.empty() ? kit::FigureValue() : kit::FigureValue(std::string(info.code)),
                 value, k.count, k.checked});
    }
    // The years allowed for an "about" date are a setting without a kind, so severity, count and
    // checked stay empty.
    out.row({std::string("about-years"),
             {},
             std::string("about-years"),
             static_cast<long long>(settings.aboutYears),
             {},
             {}});
}

}  // namespace kintaly::reports
