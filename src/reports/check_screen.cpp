/*
 * Runs the data checks over a loaded table and lays the result out as paged lines, either finding
 * by finding or as one row for each kind. The findings and their keys are made once when a screen
 * opens; a key press changes the marks or the hiding and then rebuilds the lines from the same
 * findings. Three lists run in step by line number: the text with its person, the finding behind
 * it, and the figures that can be opened. Marks must be read before the lines are built, as the
 * counts and the x signs come from them.
 */
#include "reports/check_screen.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/person_data.hpp"
#include "reports/check_data.hpp"
#include "reports/life_events.hpp"
#include "text/text_width.hpp"

namespace kintaly::reports {

namespace colour = kit::colour;

namespace {

// A family as the checks name it: by its number in the file and its spouses.
kit::ScreenLine familyLine(const model::PersonTable& t, long long family) {
    // Families are numbered from 1 and stored from 0, so family 1 is families[0]; a number of 0
    // must not get here, as it would index far outside the vector.
    const model::PersonTable::Family& f = t.families[static_cast<std::size_t>(family - 1)];
    std::string text = "Family " + std::to_string(family) + ": ";
    // What is left after the 3 columns before column 4, the heading and the 3 of " & ", halved
    // between the two names. On 80 columns "Family 12: " takes 11, which leaves (80 - 3 - 11 - 3)
    // / 2 = 31 for each.
    int share = (console::screenColumns - 3 - static_cast<int>(text.size()) - 3) / 2;
    auto who = [&](long long slot) {
        return slot > 0 ? kit::personLabel(t, slot, share) : std::string("(none)");
    };
    return {{4, colour::lightMagenta, text + who(f.husband) + " & " + who(f.wife)}};
}

constexpr std::size_t none = static_cast<std::size_t>(-1);  // a line without a finding

}  // namespace

void showDataChecks(console::Screen& screen, const model::PersonTable& t,
                    const kit::RecordOpener& open, const CheckSettings& settings, CheckMarks* marks,
                    bool hideChecked) {
    CheckFigures c = checkData(t, jdnOf(screen.hooks.now()), settings);
    CheckMarks runMarks;  // without the session's, marks last for this screen
    CheckMarks& m = marks ? *marks : runMarks;
    if (marks) readMarks(t, m);
    std::vector<std::string> keys;
    keys.reserve(c.findings.size());
    // keys[i] belongs to c.findings[i], so neither list may be reordered or cut while the screen
    // is open; has and toggle are both asked by these keys.
    for (const Finding& f : c.findings) keys.push_back(findingKey(t, f));
    bool hide = hideChecked;
    kit::PersonLines listed;
    std::vector<std::size_t> findingOfLine;  // the finding a line shows, or none
    // A line naming two persons: each its figure, the second reached with Right (or Down).
    std::vector<std::vector<kit::LineFigure>> figures;
    auto build = [&] {
        listed = {};
        findingOfLine.clear();
        figures.clear();
        // Lines go in through this lambda alone, so that the three lists grow together; a line
        // pushed into one of them directly would shift what X and Right act on.
        auto add = [&](kit::ScreenLine line, long long person, std::size_t finding = none) {
            listed.add(std::move(line), person);
            findingOfLine.push_back(finding);
            figures.emplace_back();
        };
        // Counted over all findings, hidden ones too, so the summary still tells how many are
        // checked after H has taken their lines away.
        std::array<long long, checkKinds> checked{};
        for (std::size_t i = 0; i < c.findings.size(); ++i)
            if (m.has(keys[i])) ++checked[static_cast<std::size_t>(c.findings[i].kind)];
        std::string state = "Settings: " + settings.differences();
        if (!m.problem.empty())
            state += "; " + m.problem;
        else if (m.readOnly)
            state += "; the marks cannot be kept: they last for this run";
        if (hide) state += "; checked findings hidden (H shows them)";
        for (const std::string& l : kit::wrappedLines(state, 78, 2)) add({{2, colour::cyan, l}}, 0);
        // The summary: each kind that found something, by severity, with its count, the most
        // serious first; then how many kinds found nothing.
        std::size_t quiet = 0;
        for (Severity severity : {Severity::error, Severity::warning, Severity::info}) {
            for (std::size_t k = 0; k < checkKinds; ++k) {
                if (kindInfo(static_cast<CheckKind>(k)).severity != severity) continue;
                if (c.count[k] == 0) {
                    ++quiet;
                    continue;
                }
                std::string count = std::to_string(c.count[k]);
                if (checked[k] > 0) count += " (" + std::to_string(checked[k]) + " checked)";
                add({{2, colour::lightBlue, std::string(severityName(severity))},
                     {11, colour::lightBlue, checkTitle(static_cast<CheckKind>(k), settings)},
                     {58, colour::lightGreen, rightAligned(count, 16)}},
                    0);
                if (k == static_cast<std::size_t>(CheckKind::missingRecord)) {
                    std::string byLink;
                    for (std::size_t l = 0; l < 5; ++l)
                        byLink += (l ? ", " : "") + std::string(linkNames[l]) + " " +
                                  std::to_string(c.missingByLink[l]);
                    add({{11, colour::cyan, byLink}}, 0);
                }
            }
        }
        add({{2, colour::cyan,
              quiet == checkKinds
                  ? "Nothing found by any of the " + std::to_string(checkKinds) + " kinds of check"
                  : "Nothing found by the other " + std::to_string(quiet) + " kinds of check"}},
            0);
        // Then every finding, grouped by kind in that order.
        std::vector<std::size_t> order(c.findings.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        // The indexes are sorted, not the findings, so keys[i] still fits. Within a kind the
        // stable sort keeps the order checkData gave. Severities compare by enumerator value,
        // which has to run error, warning, info to agree with the summary.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const CheckKindInfo &x = kindInfo(c.findings[a].kind),
                                &y = kindInfo(c.findings[b].kind);
            return x.severity != y.severity ? x.severity < y.severity
                                            : c.findings[a].kind < c.findings[b].kind;
        });
        // checkKinds is no kind's number, so the first finding shown gets a heading.
        std::size_t k = checkKinds;
        for (std::size_t i : order) {
            const Finding& f = c.findings[i];
            bool isChecked = m.has(keys[i]);
            // Skipped before the heading is considered: a kind whose findings are all checked
            // leaves no empty group behind.
            if (hide && isChecked) continue;
            if (static_cast<std::size_t>(f.kind) != k) {
                k = static_cast<std::size_t>(f.kind);
                add({}, 0);
                add({{2, colour::green,
                      checkTitle(static_cast<CheckKind>(k), settings) + ": " +
                          std::to_string(c.count[k]) + " (" +
                          std::string(kindInfo(static_cast<CheckKind>(k)).code) + ")"}},
                    0);
            }
            // The reason in `width` columns, a person it names cut so that its number stays.
            auto reason = [&](int width) {
                if (f.other == 0) return std::string(reasonOf(f));
                std::string before = std::string(reasonOf(f)) + ", ";
                int room = width - text::textWidth(before);
                return before + kit::personLabel(t, f.other, room);
            };
            kit::Piece mark{2, colour::yellow, isChecked ? "x" : ""};
            // From column 38 a text of 42 columns ends in column 79. The test takes the whole text
            // with the other person's name uncut; anything longer moves to its own line, where
            // reason() has more room.
            if (f.slot > 0 && text::textWidth(reasonText(t, f)) <= 42) {
                add({mark,
                     kit::personPiece(4, colour::lightMagenta, t, f.slot),
                     {38, colour::yellow, reason(42)}},
                    f.slot, i);
                if (f.other > 0 && open) {
                    // With a reason of 20 columns the second name starts at 38 + 22 = 60 and the
                    // first figure ends at 58. The numbers are copied into the lambdas because
                    // first and other end with this block; open belongs to the caller and outlasts
                    // this call.
                    int second = 38 + text::textWidth(std::string(reasonOf(f)) + ", ");
                    long long first = f.slot, other = f.other;
                    figures.back() = {
                        {2, second - 2, [&open, first] { open(first); }},
                        {second, console::screenColumns, [&open, other] { open(other); }}};
                }
            } else if (f.slot > 0) {  // a long reason on a line of its own
                // Both lines carry finding i, so X works on either of them, while the second line
                // opens the other person if there is one.
                add({mark, kit::personPiece(4, colour::lightMagenta, t, f.slot)}, f.slot, i);
                add({{8, colour::yellow, reason(console::screenColumns - 7)}},
                    f.other > 0 ? f.other : 0, i);
            } else {
                const model::PersonTable::Family& family =
                    t.families[static_cast<std::size_t>(f.family - 1)];
                kit::ScreenLine line = familyLine(t, f.family);
                line.insert(line.begin(), mark);
                // A family is opened through a spouse: the husband, else the wife, else 0 when it
                // has neither.
                add(std::move(line), family.husband ? family.husband : family.wife, i);
                add({{8, colour::yellow, reason(console::screenColumns - 7)}},
                    f.other > 0 ? f.other : 0, i);
            }
        }
    };
    build();
    kit::showPagedLines(screen, kit::titleOf(t), "Data Checks", {}, listed.lines, open,
                        listed.persons, figures, "XH", ", X checks, H hides",
                        [&](char key, std::size_t line) {
                            if (key == 'H') {
                                hide = !hide;
                            } else if (line < findingOfLine.size() && findingOfLine[line] != none) {
                                m.toggle(keys[findingOfLine[line]]);
                                // After a failed write readOnly stops further tries, and the next
                                // build can say in the state line that the marks last for this
                                // run.
                                if (marks && !m.readOnly && !writeMarks(m)) m.readOnly = true;
                            }
                            build();
                        });
}

void showCheckKinds(console::Screen& screen, const model::PersonTable& t,
                    const CheckSettings& settings, CheckMarks& marks) {
    readMarks(t, marks);
    std::vector<kit::ScreenLine> lines;
    CheckFigures found = checkData(t, jdnOf(screen.hooks.now()), settings);
    for (const KindFigures& k : kindFigures(t, found, settings, marks)) {
        const CheckKindInfo& info = kindInfo(k.kind);
        // The numbers end under their headings: Found at 46 + 10 - 1 = 55, where the heading that
        // starts at 51 ends too, and Checked at 58 + 10 - 1 = 67.
        lines.push_back({{2, colour::lightMagenta, std::string(info.code)},
                         {28, colour::lightBlue, std::string(severityName(info.severity))},
                         {37, colour::yellow, rightAligned(k.setting, 7)},
                         {46, colour::lightGreen, rightAligned(std::to_string(k.count), 10)},
                         {58, colour::lightGreen, rightAligned(std::to_string(k.checked), 10)}});
    }
    lines.push_back({});
    lines.push_back(
        {{2, colour::cyan,
          "about-years (how far ABT, CAL and EST reach): " + std::to_string(settings.aboutYears)}});
    kit::showPagedLines(screen, kit::titleOf(t), "Kinds of Data Check",
                        {{{2, colour::green, "Kind"},
                          {28, colour::green, "Severity"},
                          {37, colour::green, "Setting"},
                          {51, colour::green, "Found"},
                          {61, colour::green, "Checked"}}},
                        lines);
}

}  // namespace kintaly::reports
