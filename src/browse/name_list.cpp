#include "browse/name_list.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "browse/record_family.hpp"
#include "console/cell_screen.hpp"
#include "console/text_ops.hpp"
#include "loader/person_table.hpp"
#include "screen/page_browser.hpp"
#include "screen/screen_kit.hpp"

namespace kintaly::browse {

using namespace console;
namespace colour = kit::colour;

namespace {

constexpr int firstEntryRow = 7;
constexpr int pageEndRow = 21;

int drawNameListHeading(console::Screen& screen, const loader::PersonTable& t) {
    kit::drawTitleScreen(screen, loader::titleOf(t));
    printText(screen, "#   Name                      Birthdate      Place", Ending::newline);
    printText(screen, "                               Deathdate", Ending::newline);
    return firstEntryRow;
}

// One person from the cursor's row: number, name, birth date and place, and a second row with
// the death date and place when there are any. Returns the row after it.
int drawPerson(console::Screen& screen, const loader::PersonTable& t, long long slot, int row) {
    std::size_t s = static_cast<std::size_t>(slot);
    setColor(screen, colour::green);
    printNumber(screen, static_cast<double>(slot), Ending::stay);
    setColor(screen, colour::lightMagenta);
    if (t.literal()) {
        printText(screen, t.givenName(slot), Ending::stay);
        printText(screen, " ", Ending::stay);
        printText(screen, t.surname(slot), Ending::newline);
    } else {  // names cut before the date column, as the literal 30-character cut kept them
        std::string name(t.givenName(slot));
        name += ' ';
        name += t.surname(slot);
        kit::printWithin(screen, name, 30, Ending::newline);
    }
    locate(screen, row, 31);
    setColor(screen, colour::lightGreen);
    printText(screen, t.birthDate[s].view(), Ending::newline);
    locate(screen, row, 46);
    setColor(screen, colour::lightGreen);
    printText(screen, t.birthPlace[s].view(), Ending::newline);
    ++row;
    setColor(screen, colour::yellow);
    bool deathRow = false;
    if (!t.deathDate[s].empty()) {
        locate(screen, row, 31);
        setColor(screen, colour::cyan);
        printText(screen, t.deathDate[s].view(), Ending::newline);
        deathRow = true;
    }
    if (!t.deathPlace[s].empty()) {
        locate(screen, row, 46);
        setColor(screen, colour::cyan);
        printText(screen, t.deathPlace[s].view(), Ending::newline);
        deathRow = true;
    }
    if (deathRow) {
        ++row;
        setColor(screen, colour::yellow);
    }
    return row;
}

int rowsOf(const loader::PersonTable& t, long long slot) {
    std::size_t s = static_cast<std::size_t>(slot);
    return !t.deathDate[s].empty() || !t.deathPlace[s].empty() ? 2 : 1;
}

// Every slot by surname, then given name, folded as the search folds them, then file order. A
// million persons sort in well under a tenth of a second: each key is folded once into one
// buffer, and most comparisons end at its first eight bytes, held as a number.
std::vector<long long> alphabeticalOrder(const loader::PersonTable& t) {
    struct Key {
        std::uint64_t high, low;  // the first sixteen bytes of the key, as numbers
        std::uint32_t slot;
    };
    // Where each slot's key begins in folded; one more for the end of the last.
    std::vector<std::uint32_t> start(static_cast<std::size_t>(t.personTotal) + 2, 0);
    static const std::array<char, 256> fold = [] {
        std::array<char, 256> f{};
        for (int c = 0; c < 256; ++c)
            f[static_cast<std::size_t>(c)] = foldedChar(static_cast<char>(c));
        return f;
    }();
    std::string folded;
    folded.reserve(static_cast<std::size_t>(t.personTotal) * 24);
    std::vector<Key> keys;
    keys.reserve(static_cast<std::size_t>(t.personTotal));
    auto append = [&folded](std::string_view part) {
        std::string_view kept = trimBlanks(part);
        std::size_t at = folded.size();
        folded.resize(at + kept.size());
        char* out = folded.data() + at;
        for (char c : kept) *out++ = fold[static_cast<unsigned char>(c)];
    };
    for (long long slot = 1; slot <= t.personTotal; ++slot) {
        auto at = static_cast<std::uint32_t>(folded.size());
        start[static_cast<std::size_t>(slot)] = at;
        append(t.surname(slot));
        folded += '\x01';  // the surname ends before the given name
        append(t.givenName(slot));
        auto length = static_cast<std::uint32_t>(folded.size() - at);
        unsigned char bytes[16] = {};
        std::memcpy(bytes, folded.data() + at, std::min<std::uint32_t>(length, 16));
        std::uint64_t high = 0, low = 0;
        for (int i = 0; i < 8; ++i) {
            high = high << 8 | bytes[i];
            low = low << 8 | bytes[i + 8];
        }
        keys.push_back({high, low, static_cast<std::uint32_t>(slot)});
    }
    start[start.size() - 1] = static_cast<std::uint32_t>(folded.size());
    // A stable radix sort on the sixteen bytes, two at a time from the last (a digit every key
    // shares is skipped); keys still equal then are sorted by the rest, file order breaking the
    // last ties.
    std::vector<Key> other(keys.size());
    std::vector<std::size_t> count(65537);
    for (int digit = 7; digit >= 0; --digit) {
        auto of = [digit](const Key& k) {
            std::uint64_t word = digit < 4 ? k.high : k.low;
            return static_cast<std::size_t>(word >> (16 * (3 - digit % 4)) & 0xFFFF);
        };
        std::fill(count.begin(), count.end(), 0);
        for (const Key& k : keys) ++count[of(k) + 1];
        if (std::find(count.begin() + 1, count.end(), keys.size()) != count.end()) continue;
        for (std::size_t d = 1; d < count.size(); ++d) count[d] += count[d - 1];
        for (const Key& k : keys) other[count[of(k)]++] = k;
        keys.swap(other);
    }
    // The key past its sixteenth byte (empty for a shorter one).
    auto rest = [&](const Key& k) {
        std::uint32_t at = start[k.slot], end = start[k.slot + 1];
        return end - at <= 16 ? std::string_view{}
                              : std::string_view(folded.data() + at + 16, end - at - 16);
    };
    for (std::size_t i = 0; i < keys.size();) {
        std::size_t j = i + 1;
        while (j < keys.size() && keys[j].high == keys[i].high && keys[j].low == keys[i].low) ++j;
        if (j - i > 1)
            std::sort(keys.begin() + static_cast<std::ptrdiff_t>(i),
                      keys.begin() + static_cast<std::ptrdiff_t>(j),
                      [&](const Key& a, const Key& b) {
                          std::string_view ra = rest(a), rb = rest(b);
                          return ra != rb ? ra < rb : a.slot < b.slot;
                      });
        i = j;
    }
    std::vector<long long> order;
    order.reserve(keys.size());
    for (const Key& k : keys) order.push_back(k.slot);
    return order;
}

// The name list of the default reading: pages both ways, a letter's page, the order by surname,
// and the records of its persons.
class NameBrowser {
  public:
    NameBrowser(console::Screen& screen, const loader::PersonTable& t) : screen_(screen), t_(t) {
        order_.resize(static_cast<std::size_t>(t.personTotal));
        for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<long long>(i + 1);
        paginate();
    }

    void run() {
        kit::PagedList list;
        list.pages = [this] { return static_cast<long long>(pageStart_.size()) - 1; };
        list.drawPage = [this](long long page) { return drawPage(page); };
        list.pageOfLetter = [this](char letter) { return pageOfLetter(letter); };
        list.open = [this](long long page, int line) {
            openRecord(screen_, t_,
                       order_[static_cast<std::size_t>(pageStart_[static_cast<std::size_t>(page)] +
                                                       line)]);
        };
        list.openNumber = [this](long long number) {
            if (number < 1 || number > t_.personTotal) return false;
            openRecord(screen_, t_, number);
            return true;
        };
        list.reorder = [this] { sortOrFileOrder(); };
        kit::browsePages(screen_, list);
    }

  private:
    // Page k shows order_[pageStart_[k]] to order_[pageStart_[k + 1] - 1]; a page ends with the
    // person whose rows reach the prompt row, as the first versions paged it.
    void paginate() {
        pageStart_.assign(1, 0);
        int row = firstEntryRow;
        for (std::size_t i = 0; i < order_.size(); ++i) {
            row += rowsOf(t_, order_[i]);
            if (row >= pageEndRow && i + 1 < order_.size()) {
                pageStart_.push_back(static_cast<long long>(i + 1));
                row = firstEntryRow;
            }
        }
        pageStart_.push_back(static_cast<long long>(order_.size()));
    }

    std::vector<kit::Spot> drawPage(long long page) {
        int row = drawNameListHeading(screen_, t_);
        int below = cursorRow(screen_);
        locate(screen_, 6, 2);
        setColor(screen_, colour::lightBlue);
        printText(screen_, sorted_ ? "By surname" : "File order", Ending::stay);
        setColor(screen_, colour::yellow);
        locate(screen_, below, 1);
        std::vector<kit::Spot> rows;
        auto p = static_cast<std::size_t>(page);
        for (long long i = pageStart_[p]; i < pageStart_[p + 1]; ++i) {
            int next = drawPerson(screen_, t_, order_[static_cast<std::size_t>(i)], row);
            rows.push_back({row, next - row});
            row = next;
        }
        return rows;
    }

    long long pageOfLetter(char letter) const {
        for (std::size_t i = 0; i < order_.size(); ++i) {
            std::string surname = foldedText(trimBlanks(t_.surname(order_[i])));
            if (!surname.empty() &&
                std::toupper(static_cast<unsigned char>(surname[0])) == letter) {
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
    const loader::PersonTable& t_;
    std::vector<long long> order_, sortedOrder_;
    std::vector<long long> pageStart_;
    bool sorted_ = false;
};

}  // namespace

void showNameList(console::Screen& screen, const loader::PersonTable& t) {
    if (!t.literal()) {
        NameBrowser(screen, t).run();
        return;
    }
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

}  // namespace kintaly::browse
