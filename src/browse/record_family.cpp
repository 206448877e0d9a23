/*
 * Shows one person's record page and runs its keys. familyPartOf turns the families of a slot into
 * placed lines, drawFamilyPart paints them under the rows of drawPersonRecord, and openRecord
 * loops over both. An outer turn draws the person at the back of the history, and an inner loop
 * moves the highlight until a key calls for a new drawing. The ancestor, descendant, timeline,
 * pedigree and relationship screens get an opener that calls openRecord again, so a record opened
 * there has a history of its own.
 */
#include "browse/record_family.hpp"

#include <deque>

#include "browse/kinship_view.hpp"
#include "browse/record_viewer.hpp"
#include "browse/pedigree_chart.hpp"
#include "browse/timeline_view.hpp"
#include "console/cell_screen.hpp"
#include "console/keyboard.hpp"
#include "kit/page_browser.hpp"
#include "kit/screen_kit.hpp"
#include "model/date_reading.hpp"
#include "model/parentage.hpp"
#include "model/person_table.hpp"
#include "text/text_width.hpp"

namespace kintaly::browse {

using namespace console;
using namespace text;
namespace colour = kit::colour;

namespace {

constexpr int firstFamilyRow = 16, lastFamilyRow = 23, promptRow = 24;
constexpr int leftColumn = 1, rightColumn = 41, halfWidth = 39;
// In the left half an entry fills columns 3 to 39 and column 40 stays blank; in the right half it
// fills 43 to 79.
constexpr int entryWidth = halfWidth - 2;  // from two columns in to a blank before the other half
constexpr std::string_view recordPrompt =
    "Up/Down Enter Bksp A ancestors D descendants R relation T timeline P pedigree Q";

// "before Name [12] after" in the width of an entry, the name cut so the rest stays whole.
std::string entryText(const model::PersonTable& t, std::string_view before, long long slot,
                      std::string_view after) {
    // Widths are counted in columns, not bytes: with "1895 " before the name and nothing after it,
    // 37 - 5 leaves 32 for the name and its number.
    int room = entryWidth - text::textWidth(before) - text::textWidth(after);
    return std::string(before) + kit::personLabel(t, slot, room) + std::string(after);
}

// An unknown year gives an empty string, which callers test so as to leave out the blank or the
// "born" that would go with it.
std::string yearOf(const model::EventDate& d) {
    return d.known ? model::yearText(d.year) : "";
}

// A half of the family part: entries from the first row down; what does not fit is counted.
struct Half {
    int column;
    std::vector<Relative> entries = {}, notes = {};
    int row = firstFamilyRow;
    long long left = 0;

    // The text is made only for an entry that is shown: a person may have a million children.
    template <typename Text>
    void entry(long long slot, Text&& text) {
        // Rows 16 to 22 take seven entries, notes included, and row then stays at 23. Ten children
        // give seven lines and left = 3, shown on row 23 as "and 3 more". Slot 0 goes to the
        // notes, which the highlight never visits.
        if (row < lastFamilyRow) {  // the last row says how many more there are
            (slot > 0 ? entries : notes).push_back({slot, text(), row++, column + 2});
        } else {
            ++left;
        }
    }
};

}  // namespace

FamilyPart familyPartOf(const model::PersonTable& t, long long slot) {
    FamilyPart part;
    Half left{leftColumn}, right{rightColumn};
    auto s = static_cast<std::size_t>(slot);
    for (std::uint32_t f : t.spouseFamiliesOf(slot)) {
        const model::PersonTable::Family& family = t.families[f];
        // The partner is whichever side is not this person; 0 there means the family names none,
        // and the marriage becomes a note.
        long long spouse = family.husband == s ? family.wife : family.husband;
        std::string year = yearOf(family.marriage);
        if (spouse > 0)
            left.entry(spouse,
                       [&] { return entryText(t, year.empty() ? "" : year + " ", spouse, ""); });
        else
            left.entry(0, [&] { return (year.empty() ? "" : year + " ") + "(no spouse named)"; });
        // The children of family f lie in childList from childStart[f] up to, not including,
        // childStart[f + 1], so childStart needs one element more than there are families.
        for (std::uint32_t i = t.childStart[f]; i < t.childStart[f + 1]; ++i) {
            std::uint32_t child = t.childList[i];
            right.entry(child, [&] {
                const model::ParentLink& link = t.childLink(i);
                std::string born = yearOf(t.birthEvent(child));
                std::string after = born.empty() ? "" : ", born " + born;
                if (link.kind != model::Pedigree::birth)
                    after += ", " + std::string(model::pedigreeWords(link.kind).child);
                return entryText(t, "", child,
                                 after + std::string(model::linkStatusNote(link.status)));
            });
        }
    }
    // Every parents' family with its kind: "father", "adoptive mother", "foster father".
    for (const model::ParentLink& link : t.parentLinksOf(slot)) {
        const model::PersonTable::Family& parents = t.families[link.family];
        std::string kind(model::pedigreeWords(link.kind).parent);
        std::string status(model::linkStatusNote(link.status));
        for (const auto& role :
             {std::pair{parents.husband, "father "}, {parents.wife, "mother "}}) {
            std::uint32_t parent = role.first;
            // A side left empty, or one naming the person as their own parent, gets no line.
            // Parents come after the marriages, so a person with seven or more marriages has them
            // in the count alone.
            if (parent > 0 && parent != s)
                left.entry(parent,
                           [&] { return entryText(t, kind + role.second, parent, status); });
        }
    }
    // Left goes before right because the index into relatives is the order of Up and Down.
    for (Half* h : {&left, &right}) {
        part.relatives.insert(part.relatives.end(), h->entries.begin(), h->entries.end());
        part.notes.insert(part.notes.end(), h->notes.begin(), h->notes.end());
        if (h->left > 0)
            part.more.push_back(
                {0, "and " + std::to_string(h->left) + " more", h->row, h->column + 2});
    }
    return part;
}

namespace {

void drawFamilyPart(Screen& screen, const FamilyPart& part) {
    const std::vector<Relative>& relatives = part.relatives;
    setColor(screen, colour::green);
    locate(screen, firstFamilyRow - 1, leftColumn + 1);
    printText(screen, "Marriages and parents:", Ending::stay);
    locate(screen, firstFamilyRow - 1, rightColumn);
    printText(screen, "Children:", Ending::stay);
    // The counts need no test here: a half counts leftovers only after filling its seven rows.
    if (relatives.empty() && part.notes.empty()) {
        setColor(screen, colour::cyan);
        locate(screen, firstFamilyRow, leftColumn + 2);
        printText(screen, "(no family in the file)", Ending::stay);
    }
    for (const Relative& r : relatives) {
        setColor(screen, r.column < rightColumn ? colour::lightMagenta : colour::cyan);
        locate(screen, r.row, r.column);
        kit::printCut(screen, r.text, r.column + entryWidth - 1, Ending::stay);
    }
    setColor(screen, colour::lightMagenta);
    for (const Relative& r : part.notes) {
        locate(screen, r.row, r.column);
        printText(screen, r.text, Ending::stay);
    }
    setColor(screen, colour::yellow);
    for (const Relative& r : part.more) {
        locate(screen, r.row, r.column);
        printText(screen, r.text, Ending::stay);
    }
}

// R: the record number of the second person, typed on the prompt's row; 0 for none.
long long askRecordNumber(Screen& screen, const model::PersonTable& t) {
    setColor(screen, colour::yellow, colour::blue);
    locate(screen, promptRow, 1);
    printText(screen, std::string(screenColumns - 1, ' '), Ending::stay);
    locate(screen, promptRow, 1);
    std::string answer = inputLine(screen, "Relationship to record number: ");
    // Nothing typed goes back quietly; anything but a record of the file beeps.
    long long n = 0;
    for (char c : answer) {
        // Testing n before it grows stops a long answer from overflowing. With 500 persons,
        // "12345" reaches 1234 and is refused at the 5; "1234" ends the loop and is refused by the
        // range test below.
        if (c < '0' || c > '9' || n > t.personTotal) {
            n = -1;
            break;
        }
        n = n * 10 + (c - '0');
    }
    if (answer.empty()) return 0;
    if (n < 1 || n > t.personTotal) {
        beep(screen);
        return 0;
    }
    return n;
}

}  // namespace

void openRecord(Screen& screen, const model::PersonTable& t, long long slot) {
    // Handed to the other screens: it returns false for a number outside the table, and otherwise
    // returns true once the record page it opened has been left.
    kit::RecordOpener open = [&screen, &t](long long s) {
        if (s < 1 || s > t.personTotal) return false;
        openRecord(screen, t, s);
        return true;
    };
    std::deque<long long> history{slot};
    std::size_t line = 0;
    for (;;) {
        long long shown = history.back();
        drawPersonRecord(screen, t, shown);
        FamilyPart part = familyPartOf(t, shown);
        const std::vector<Relative>& relatives = part.relatives;
        drawFamilyPart(screen, part);
        locate(screen, promptRow, 1);
        setColor(screen, colour::pagerBlink);
        printText(screen, recordPrompt, Ending::stay);
        setColor(screen, colour::yellow, colour::blue);
        int endRow = screen.row, endColumn = screen.column;
        // The chosen line outlives a visit to another screen. The test for an empty list matters,
        // since size() - 1 would wrap round to a huge number.
        line = std::min(line, relatives.empty() ? 0 : relatives.size() - 1);
        for (bool same = true; same;) {
            // Changes backgrounds alone, from one column before the entry to column 39 in the left
            // half or the screen's edge in the right. It reads line when called.
            auto lit = [&](bool on) {
                if (relatives.empty()) return;
                const Relative& r = relatives[line];
                int last = r.column < rightColumn ? rightColumn - 2 : screenColumns;
                for (int c = r.column - 1; c <= last; ++c)
                    screen.at(r.row, c).bg =
                        static_cast<std::uint8_t>(on ? colour::highlight : colour::blue);
            };
            lit(true);
            screen.row = endRow;
            screen.column = endColumn;
            kit::drawClock(screen);
            std::string key = pollKey(screen);
            screen.row = endRow;
            screen.column = endColumn;
            // The highlight goes off before the key is handled; once line has changed, this call
            // would clear the wrong row.
            lit(false);
            if (key.empty()) continue;
            // A key redraws the page unless its branch sets same back to true.
            same = false;
            if (key.size() == 2 && key[0] == '\0' && key[1] == scanCode::up) {
                if (line > 0) --line;
                same = true;
            } else if (key.size() == 2 && key[0] == '\0' && key[1] == scanCode::down) {
                if (line + 1 < relatives.size()) ++line;
                same = true;
            } else if (key == "\r" || key == "\n") {
                if (relatives.empty()) {
                    same = true;
                    continue;
                }
                // Slot 0 can't be pushed here, as notes and counts are kept out of relatives.
                history.push_back(relatives[line].slot);
                // Beyond 50 records the oldest is dropped, so going back ends at the oldest one
                // kept, not at the record first opened.
                if (history.size() > recordHistory) history.pop_front();
                line = 0;
            } else if (key == "\b" || key == "\x7f") {
                if (history.size() == 1) return;
                history.pop_back();
                line = 0;
            } else if (key == "q" || key == "Q" || key == "\x1b") {
                return;
            } else if (key == "a" || key == "A") {
                showAncestors(screen, t, shown, open);
            } else if (key == "d" || key == "D") {
                showDescendants(screen, t, shown, open);
            } else if (key == "t" || key == "T") {
                showTimeline(screen, t, shown, open);
            } else if (key == "p" || key == "P") {
                showPedigree(screen, t, shown, open);
            } else if (key == "r" || key == "R") {
                // The question has overwritten the prompt's row, so the page is drawn again even
                // when no number came back.
                if (long long other = askRecordNumber(screen, t); other > 0)
                    showRelationship(screen, t, shown, other, open);
            } else {
                same = true;
            }
        }
    }
}

}  // namespace kintaly::browse
