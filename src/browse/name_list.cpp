#include "browse/name_list.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "browse/record_family.hpp"
#include "console/cell_screen.hpp"
#include "kit/figure_rows.hpp"
#include "kit/page_browser.hpp"
#include "kit/paged_lines.hpp"
#include "kit/screen_kit.hpp"
#include "model/person_data.hpp"
#include "model/person_table.hpp"
#include "text/charset.hpp"
#include "text/radix_sort.hpp"
#include "text/text_ops.hpp"

namespace kintaly::browse {

using namespace console;
using namespace text;
namespace colour = kit::colour;

namespace {

constexpr int firstEntryRow = 7;
constexpr int pageEndRow = 21;

int drawNameListHeading(console::Screen& screen, const model::PersonTable& t) {
    kit::drawTitleScreen(screen, kit::titleOf(t));
    printText(screen, "#   Name                      Birthdate      Place", Ending::newline);
    printText(screen, "                               Deathdate", Ending::newline);
    return firstEntryRow;
}

// One person from the cursor's row: number, name, birth date and place, and a second row with
// the death date and place when there are any. Returns the row after it.
int drawPerson(console::Screen& screen, const model::PersonTable& t, long long slot, int row) {
    setColor(screen, colour::green);
    printNumber(screen, static_cast<double>(slot), Ending::stay);
    setColor(screen, colour::lightMagenta);
    printText(screen, t.givenName(slot).view(), Ending::stay);
    printText(screen, " ", Ending::stay);
    printText(screen, t.surname(slot).view(), Ending::newline);
    locate(screen, row, 31);
    setColor(screen, colour::lightGreen);
    printText(screen, t.shownBirthDate(slot).view(), Ending::newline);
    locate(screen, row, 46);
    setColor(screen, colour::lightGreen);
    printText(screen, t.shownBirthPlace(slot).view(), Ending::newline);
    ++row;
    setColor(screen, colour::yellow);
    bool deathRow = false;
    if (auto date = t.shownDeathDate(slot); !date.empty()) {
        locate(screen, row, 31);
        setColor(screen, colour::cyan);
        printText(screen, date.view(), Ending::newline);
        deathRow = true;
    }
    if (auto place = t.shownDeathPlace(slot); !place.empty()) {
        locate(screen, row, 46);
        setColor(screen, colour::cyan);
        printText(screen, place.view(), Ending::newline);
        deathRow = true;
    }
    if (deathRow) {
        ++row;
        setColor(screen, colour::yellow);
    }
    return row;
}

int rowsOf(const model::PersonTable& t, long long slot) {
    return !t.shownDeathDate(slot).empty() || !t.shownDeathPlace(slot).empty() ? 2 : 1;
}

// The default reading's columns: the record number, the name (in the order the list is sorted
// by), the dates and the places, each ending a blank before the next.
constexpr int nameColumn = 9, dateColumn = 38, placeColumn = 54;

void drawNamesHeading(console::Screen& screen, const model::PersonTable& t, bool sorted) {
    kit::drawTitleScreen(screen, kit::titleOf(t));
    kit::drawLine(screen, 5,
                  {{1, colour::yellow, "#"},
                   {nameColumn, colour::yellow, sorted ? "Surname, given name" : "Name"},
                   {dateColumn, colour::yellow, "Birth date"},
                   {placeColumn, colour::yellow, "Place"}});
    kit::drawLine(screen, 6,
                  {{1, colour::lightBlue, sorted ? "By surname" : "File order"},
                   {dateColumn, colour::yellow, "Death date"}});
}

std::string listedName(const model::PersonTable& t, long long slot, bool sorted) {
    std::string_view given = trimBlanks(t.givenValueOf(slot)),
                     surname = trimBlanks(t.surnameValueOf(slot));
    if (!sorted) return kit::fittedName(given, surname, dateColumn - nameColumn - 1);
    if (surname.empty()) return std::string(given);
    return std::string(surname) + (given.empty() ? "" : ", ") + std::string(given);
}

int drawListedPerson(console::Screen& screen, const model::PersonTable& t, long long slot, int row,
                     bool sorted) {
    locate(screen, row, 1);
    setColor(screen, colour::green);
    printText(screen, std::to_string(slot), Ending::stay);
    locate(screen, row, nameColumn);
    setColor(screen, colour::lightMagenta);
    kit::printCut(screen, listedName(t, slot, sorted), dateColumn - 2, Ending::stay);
    auto datePlace = [&](int r, int colourOf, std::string_view date, std::string_view place) {
        setColor(screen, colourOf);
        locate(screen, r, dateColumn);
        kit::printCut(screen, date, screenColumns, Ending::stay);
        locate(screen, r, std::max(placeColumn, cursorColumn(screen) + 1));
        kit::printCut(screen, place, screenColumns, Ending::stay);
    };
    datePlace(row, colour::lightGreen, t.dateOf(t.birthDateAt, slot),
              t.placeOf(t.birthPlaceAt, slot));
    std::string_view deathDate = t.dateOf(t.deathDateAt, slot),
                     deathPlace = t.placeOf(t.deathPlaceAt, slot);
    int next = row + 1;
    if (!deathDate.empty() || !deathPlace.empty())
        datePlace(next++, colour::cyan, deathDate, deathPlace);
    setColor(screen, colour::yellow);
    locate(screen, next, 1);
    return next;
}

// The rank of each text by its bytes, texts alike sharing one: sorted first by their first
// eight bytes as one number, then texts that share those by the rest, so that a million distinct
// surnames sort in a fraction of the time that comparing them whole takes.
std::vector<std::uint32_t> textRanks(const std::vector<std::string_view>& texts) {
    struct Keyed {
        std::uint64_t prefix;
        std::uint32_t index;
    };
    std::vector<Keyed> keyed(texts.size());
    for (std::uint32_t i = 0; i < keyed.size(); ++i) {
        std::uint64_t prefix = 0;
        std::string_view text = texts[i];
        for (std::size_t b = 0; b < 8; ++b)
            prefix = prefix << 8 | (b < text.size() ? static_cast<unsigned char>(text[b]) : 0);
        keyed[i] = {prefix, i};
    }
    text::radixSort(keyed, [](const Keyed& k) { return k.prefix; });  // stable: index order kept
    std::vector<std::uint32_t> rank(texts.size());
    for (std::size_t from = 0; from < keyed.size();) {
        std::size_t to = from + 1;
        while (to < keyed.size() && keyed[to].prefix == keyed[from].prefix) ++to;
        auto first = keyed.begin() + static_cast<std::ptrdiff_t>(from);
        auto last = keyed.begin() + static_cast<std::ptrdiff_t>(to);
        if (to - from > 1)
            std::stable_sort(first, last, [&](const Keyed& a, const Keyed& b) {
                return texts[a.index] < texts[b.index];
            });
        for (std::size_t r = from; r < to; ++r) {
            bool same = r > from && texts[keyed[r].index] == texts[keyed[r - 1].index];
            rank[keyed[r].index] = same ? rank[keyed[r - 1].index] : static_cast<std::uint32_t>(r);
        }
        from = to;
    }
    return rank;
}

// Every slot by surname, then given name, folded as the search folds them, then file order. A
// file has far fewer distinct names than persons: each distinct surname and given name is
// folded and ranked once, and the persons are then ordered by their two ranks with a radix sort
// (stable, so equal names keep file order). A million persons take well under a tenth of a
// second.
std::vector<long long> alphabeticalOrder(const model::PersonTable& t) {
    auto n = static_cast<std::size_t>(t.personTotal);
    // The rank of each slot's part among the distinct parts, by their folded text as shown.
    auto ranks = [&](auto part, auto shown) {
        // The distinct parts by an open-addressing table of their numbers + 1 and hashes (no
        // allocation per name; a string is compared only when its hash matches).
        struct Entry {
            std::uint32_t id = 0;
            std::uint32_t hash = 0;
        };
        std::vector<std::string_view> distinct;
        std::vector<Entry> table(1024);
        std::vector<std::uint32_t> ids(n + 1, 0);
        std::hash<std::string_view> hasher;
        auto find = [&](std::string_view text, std::uint32_t h) {
            std::size_t mask = table.size() - 1, at = h & mask;
            while (table[at].id != 0 && (table[at].hash != h || distinct[table[at].id - 1] != text))
                at = (at + 1) & mask;
            return at;
        };
        for (long long slot = 1; slot <= t.personTotal; ++slot) {
            std::string_view text = trimBlanks(part(slot));
            auto h = static_cast<std::uint32_t>(hasher(text));
            std::size_t at = find(text, h);
            if (table[at].id == 0) {
                distinct.push_back(text);
                table[at] = {static_cast<std::uint32_t>(distinct.size()), h};
                if (distinct.size() * 2 > table.size()) {  // kept at most half full
                    std::vector<Entry> wider(table.size() * 2);
                    for (const Entry& e : table) {
                        if (e.id == 0) continue;
                        std::size_t k = e.hash & (wider.size() - 1);
                        while (wider[k].id != 0) k = (k + 1) & (wider.size() - 1);
                        wider[k] = e;
                    }
                    table.swap(wider);
                    at = find(text, h);
                }
            }
            ids[static_cast<std::size_t>(slot)] = table[at].id - 1;
        }
        // The folded parts end to end in one text.
        std::string arena;
        std::vector<std::size_t> ends;
        ends.reserve(distinct.size());
        for (std::string_view d : distinct) {
            shown(arena, trimBlanks(d));
            ends.push_back(arena.size());
        }
        std::vector<std::string_view> folded(distinct.size());
        for (std::size_t i = 0; i < folded.size(); ++i) {
            std::size_t from = i == 0 ? 0 : ends[i - 1];
            folded[i] = std::string_view(arena).substr(from, ends[i] - from);
        }
        std::vector<std::uint32_t> rankOf = textRanks(folded);
        for (std::uint32_t& id : ids) id = rankOf.empty() ? 0 : rankOf[id];
        return ids;
    };
    // The whole values, folded by the letters of every script.
    auto wholeKey = [](std::string& out, std::string_view whole) {
        text::appendFoldedKey(out, whole);
    };
    std::vector<std::uint32_t> surnameRank =
        ranks([&t](long long s) { return t.surnameValueOf(s); }, wholeKey);
    std::vector<std::uint32_t> givenRank =
        ranks([&t](long long s) { return t.givenValueOf(s); }, wholeKey);
    struct Key {
        std::uint64_t rank;  // surname rank, then given-name rank
        std::uint32_t slot;
    };
    std::vector<Key> keys(n);
    for (std::size_t i = 0; i < n; ++i)
        keys[i] = {std::uint64_t{surnameRank[i + 1]} << 32 | givenRank[i + 1],
                   static_cast<std::uint32_t>(i + 1)};
    text::radixSort(keys, [](const Key& k) { return k.rank; });
    std::vector<long long> order;
    order.reserve(n);
    for (const Key& k : keys) order.push_back(k.slot);
    return order;
}

// The name list of the default reading: pages both ways, a letter's page, the order by surname,
// and the records of its persons.
class NameBrowser {
  public:
    NameBrowser(console::Screen& screen, const model::PersonTable& t) : screen_(screen), t_(t) {
        order_.resize(static_cast<std::size_t>(t.personTotal));
        for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<long long>(i + 1);
        paginate();
    }

    void run() {
        kit::PagedList list;
        list.pages = [this] { return static_cast<long long>(pageStart_.size()) - 1; };
        list.drawPage = [this](long long page) { return drawPage(page); };
        list.pageOfLetter = [this](std::string_view letter) { return pageOfLetter(letter); };
        list.open = [this](long long page, int line) {
            openRecord(screen_, t_,
                       order_[static_cast<std::size_t>(pageStart_[static_cast<std::size_t>(page)] +
                                                       line)]);
        };
        list.largestNumber = t_.personTotal;
        list.openNumber = [this](long long number) {
            if (number < 1 || number > t_.personTotal) return false;
            openRecord(screen_, t_, number);
            return true;
        };
        list.reorder = [this] { sortOrFileOrder(); };
        kit::browsePages(screen_, list);
    }

  private:
    // Page k shows order_[pageStart_[k]] to order_[pageStart_[k + 1] - 1]: every person whose
    // rows end by the list's last row, the prompt two rows under it.
    void paginate() {
        pageStart_.assign(1, 0);
        int row = firstEntryRow;
        for (std::size_t i = 0; i < order_.size(); ++i) {
            int rows = rowsOf(t_, order_[i]);
            if (row + rows - 1 > kit::lastPagedRow && row > firstEntryRow) {
                pageStart_.push_back(static_cast<long long>(i));
                row = firstEntryRow;
            }
            row += rows;
        }
        pageStart_.push_back(static_cast<long long>(order_.size()));
    }

    std::vector<kit::Spot> drawPage(long long page) {
        drawNamesHeading(screen_, t_, sorted_);
        int row = firstEntryRow;
        std::vector<kit::Spot> rows;
        auto p = static_cast<std::size_t>(page);
        for (long long i = pageStart_[p]; i < pageStart_[p + 1]; ++i) {
            int next =
                drawListedPerson(screen_, t_, order_[static_cast<std::size_t>(i)], row, sorted_);
            rows.push_back({row, next - row});
            row = next;
        }
        locate(screen_, kit::pagerRow, 1);
        return rows;
    }

    long long pageOfLetter(std::string_view letter) const {
        for (std::size_t i = 0; i < order_.size(); ++i) {
            if (model::surnameInitial(t_, order_[i]) == letter) {
                auto at = std::upper_bound(pageStart_.begin(), pageStart_.end(),
                                           static_cast<long long>(i));
                return static_cast<long long>(at - pageStart_.begin()) - 1;
            }
        }
        return -1;
    }

    void sortOrFileOrder() {
        sorted_ = !sorted_;
        if (sorted_) {
            if (sortedOrder_.empty()) sortedOrder_ = alphabeticalOrder(t_);
            order_ = sortedOrder_;
        } else {
            for (std::size_t i = 0; i < order_.size(); ++i)
                order_[i] = static_cast<long long>(i + 1);
        }
        paginate();
    }

    console::Screen& screen_;
    const model::PersonTable& t_;
    std::vector<long long> order_, sortedOrder_;
    std::vector<long long> pageStart_;
    bool sorted_ = false;
};

}  // namespace

void showNameList(console::Screen& screen, const model::PersonTable& t) {
    NameBrowser(screen, t).run();
}

void showClassicNameList(console::Screen& screen, const model::PersonTable& t) {
    int row = drawNameListHeading(screen, t);
    for (long long slot = 1; slot <= t.personTotal; ++slot) {
        row = drawPerson(screen, t, slot, row);
        if (row >= pageEndRow) {
            if (kit::pagerPrompt(screen) == "Q") return;
            row = drawNameListHeading(screen, t);
        }
    }
    kit::pagerPrompt(screen);
}

void nameListData(const model::PersonTable& t, kit::FigureOut& out) {
    out.columns(
        {"record", "given", "surname", "birth_date", "birth_place", "death_date", "death_place"});
    auto persons = static_cast<std::size_t>(std::max<long long>(t.personTotal, 0));
    std::size_t rows = std::min(persons, out.rowsWanted);
    if (rows < persons) out.rowsUnmade = persons - rows;
    kit::eachRow(out, rows, 7, [&t](std::size_t i, std::vector<kit::FigureValue>& row) {
        auto slot = static_cast<long long>(i) + 1;
        row[0] = slot;
        row[1] = model::givenData(t, slot);
        row[2] = model::surnameData(t, slot);
        row[3] = model::birthDateData(t, slot);
        row[4] = model::birthPlaceData(t, slot);
        row[5] = model::deathDateData(t, slot);
        row[6] = model::deathPlaceData(t, slot);
        return true;
    });
}

}  // namespace kintaly::browse
