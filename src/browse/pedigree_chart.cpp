#include "browse/pedigree_chart.hpp"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "console/cell_screen.hpp"
#include "console/keyboard.hpp"
#include "kit/screen_kit.hpp"
#include "model/date_reading.hpp"
#include "model/kinship.hpp"
#include "model/person_data.hpp"
#include "model/person_table.hpp"

namespace kintaly::browse {

using namespace console;
namespace colour = kit::colour;

namespace {

// Where a place's box stands: generation g in the columns from 1 + 20 g, 19 wide, its name on
// `row` and its years under it; the great-grandparents fill rows 7 to 22, two rows each, and
// every other box stands level with the joint of its parents' line.
constexpr int boxWidth = 19;
constexpr int promptRow = 24;
constexpr std::string_view prompt =
    "Arrows move, Enter makes root, Backspace goes back, Q or any other key leaves ";

int generationOf(int place) {
    return place >= 8 ? 3 : place >= 4 ? 2 : place >= 2 ? 1 : 0;
}
int columnOf(int place) {
    return 1 + 20 * generationOf(place);
}
int rowOf(int place) {
    int g = generationOf(place), k = place - (1 << g);  // the k-th place of its generation
    int span = 16 >> g;                                 // rows its ancestors' boxes take
    return 7 + k * span + (g == 3 ? 0 : span / 2 - 1);
}

// "1895-1952", "born 1926", "died 1603"; empty with neither year known.
std::string yearsOf(const model::PersonTable& t, std::uint32_t slot) {
    std::optional<int> born = model::birthYearOf(t, slot), died = model::deathYearOf(t, slot);
    std::string years;  // appended: GCC 12 mistakes a chain of + here for an overlap
    if (born && died) {
        years += model::yearText(*born);
        years += '-';
        years += model::yearText(*died);
    } else if (born || died) {
        years += born ? "born " : "died ";
        years += model::yearText(born ? *born : *died);
    }
    return years;
}

// The line from a box to its parents' boxes in the column between them: a corner at each
// parent's name row, a tee at the child's.
void drawJoint(Screen& screen, int place) {
    int column = columnOf(place) + boxWidth, top = rowOf(2 * place), bottom = rowOf(2 * place + 1);
    setColor(screen, colour::cyan);
    for (int row = top; row <= bottom; ++row) {
        unsigned char glyph = row == top ? 218 : row == bottom ? 192 : 179;  // ┌ └ │
        if (row == rowOf(place)) glyph = 180;                                // ┤
        locate(screen, row, column);
        printText(screen, std::string(1, static_cast<char>(glyph)), Ending::stay);
    }
}

void drawBox(Screen& screen, const model::PersonTable& t, const Pedigree& places,
             const std::array<int, pedigreePlaces + 1>& marks, int place) {
    int row = rowOf(place), column = columnOf(place);
    std::uint32_t slot = places[static_cast<std::size_t>(place)];
    locate(screen, row, column);
    if (slot == 0) {  // a place no one fills
        setColor(screen, colour::dim);
        printText(screen, "(not recorded)", Ending::stay);
        return;
    }
    setColor(screen, place == 1 ? colour::lightGreen : colour::yellow);
    // A private person keeps "Living" whole (never an initial), the surname cut after it; a
    // blank stays before the line.
    bool masked = t.keptPrivate && slot < t.masked.size() && t.masked[slot];
    printUtf8(screen,
              masked ? kit::personLabel(model::fullNameData(t, slot), slot, boxWidth - 1)
                     : kit::personLabel(t, slot, boxWidth - 1),
              Ending::stay);
    std::string years = yearsOf(t, slot);
    if (int mark = marks[static_cast<std::size_t>(place)]; mark > 0) {
        if (!years.empty()) years += ' ';
        years += '=';
        years += std::to_string(mark);
    }
    locate(screen, row + 1, column + 1);
    setColor(screen, colour::cyan);
    printText(screen, years, Ending::stay);
}

void drawChart(Screen& screen, const model::PersonTable& t, const Pedigree& places) {
    kit::drawBanner(screen, kit::titleOf(t), "Pedigree");
    std::array<int, pedigreePlaces + 1> marks = collapseMarks(places);
    for (int place = 1; place < 8; ++place)
        if (places[static_cast<std::size_t>(place)] != 0) drawJoint(screen, place);
    for (int place = 1; place <= pedigreePlaces; ++place) {
        // The grandparents' ancestors stand only where the grandparent does.
        if (place > 1 && places[static_cast<std::size_t>(place / 2)] == 0) continue;
        drawBox(screen, t, places, marks, place);
    }
    locate(screen, promptRow, 1);
    setColor(screen, colour::pagerBlink);
    printText(screen, prompt, Ending::stay);
    setColor(screen, colour::yellow, colour::blue);
}

// The chosen box's rows under the highlight.
void light(Screen& screen, int place, bool on) {
    for (int r = rowOf(place); r <= rowOf(place) + 1; ++r)
        for (int c = columnOf(place); c < columnOf(place) + boxWidth; ++c)
            screen.at(r, c).bg = static_cast<std::uint8_t>(on ? colour::highlight : colour::blue);
}

// The place an arrow leads to from `place`, or place itself where it leads nowhere shown.
int moved(const Pedigree& places, int place, char scan) {
    auto shown = [&places](int p) {
        return p >= 1 && p <= pedigreePlaces && (p == 1 || places[static_cast<std::size_t>(p / 2)]);
    };
    int g = generationOf(place), first = 1 << g, last = (2 << g) - 1, to = place;
    if (scan == scanCode::left) to = place / 2;
    if (scan == scanCode::right && g < 3) to = 2 * place;
    if (scan == scanCode::up || scan == scanCode::down) {  // the next box shown of the column
        int step = scan == scanCode::up ? -1 : 1;
        for (to = place + step; to >= first && to <= last && !shown(to);) to += step;
        if (to < first || to > last) to = place;
    }
    return shown(to) ? to : place;
}

}  // namespace

Pedigree pedigreeOf(const model::PersonTable& t, long long root) {
    Pedigree places{};
    places[1] = static_cast<std::uint32_t>(root);
    for (int place = 1; place < 8; ++place) {
        if (places[static_cast<std::size_t>(place)] == 0) continue;
        model::Parents p = model::parentsOf(t, places[static_cast<std::size_t>(place)]);
        places[static_cast<std::size_t>(2 * place)] = p.father;
        places[static_cast<std::size_t>(2 * place + 1)] = p.mother;
    }
    return places;
}

std::array<int, pedigreePlaces + 1> collapseMarks(const Pedigree& places) {
    std::array<int, pedigreePlaces + 1> marks{};
    std::map<std::uint32_t, int> seen;  // a person met before: the place first met
    int next = 0;
    for (int place = 1; place <= pedigreePlaces; ++place) {
        std::uint32_t slot = places[static_cast<std::size_t>(place)];
        if (slot == 0) continue;
        auto [at, fresh] = seen.try_emplace(slot, place);
        if (fresh) continue;
        auto first = static_cast<std::size_t>(at->second);
        if (marks[first] == 0) marks[first] = ++next;
        marks[static_cast<std::size_t>(place)] = marks[first];
    }
    return marks;
}

void showPedigree(Screen& screen, const model::PersonTable& t, long long root,
                  const kit::RecordOpener&) {
    std::deque<long long> roots{root};
    int place = 1;
    for (;;) {
        Pedigree places = pedigreeOf(t, roots.back());
        drawChart(screen, t, places);
        for (bool same = true; same;) {
            light(screen, place, true);
            locate(screen, promptRow, static_cast<int>(prompt.size()) + 1);
            kit::drawClock(screen);
            std::string key = pollKey(screen);
            light(screen, place, false);
            if (key.empty()) continue;
            if (key.size() == 2 && key[0] == '\0') {
                place = moved(places, place, key[1]);
            } else if (key == "\r" || key == "\n") {
                std::uint32_t slot = places[static_cast<std::size_t>(place)];
                if (slot == 0 || place == 1) {
                    beep(screen);
                    continue;
                }
                roots.push_back(slot);
                if (roots.size() > 50) roots.pop_front();
                place = 1;
                same = false;
            } else if (key == "\b" || key == "\x7f") {
                if (roots.size() == 1) return;
                roots.pop_back();
                place = 1;
                same = false;
            } else {  // Q, Esc and any other key leave, as they leave the reports
                return;
            }
        }
    }
}

void pedigreeData(const model::PersonTable& t, long long root, kit::FigureOut& out) {
    out.columns({"generation", "position", "record", "xref", "name", "born", "died", "same_as"});
    Pedigree places = pedigreeOf(t, root);
    std::array<int, pedigreePlaces + 1> marks = collapseMarks(places);
    for (int place = 1; place <= pedigreePlaces; ++place) {
        std::uint32_t slot = places[static_cast<std::size_t>(place)];
        if (slot == 0) continue;
        auto dateOrNull = [](std::string value) {
            return value.empty() ? kit::FigureValue{} : kit::FigureValue{std::move(value)};
        };
        int mark = marks[static_cast<std::size_t>(place)];
        out.row({static_cast<long long>(generationOf(place)), static_cast<long long>(place),
                 static_cast<long long>(slot), std::string(t.value(t.personXref[slot])),
                 model::fullNameData(t, slot), dateOrNull(model::birthDateData(t, slot)),
                 dateOrNull(model::deathDateData(t, slot)),
                 mark > 0 ? kit::FigureValue{static_cast<long long>(mark)} : kit::FigureValue{}});
    }
}

}  // namespace kintaly::browse
