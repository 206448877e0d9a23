/*
 * Gives each distinct cross-reference text an id, counted from 1 in the order the texts first
 * come. A short prefix with a number leads to a table indexed by that number; other texts go to an
 * open-addressing hash table. Both ways take new ids from newId, so starts_ alone fixes the next
 * id. clear comes before hashEvery, which must precede the first text, since it replaces the hash
 * table with an empty one.
 */
#include "loader/xref_index.hpp"

#include <algorithm>

namespace kintaly::loader {

namespace {

// FNV-1a over the bytes. The last shift mixes high bits into the low ones, the only bits the table
// mask uses.
std::uint32_t hashOf(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h ^ (h >> 15);
}

}  // namespace

void XrefIndex::clear(std::size_t expected) {
    std::string().swap(texts_);
    Column<std::uint32_t>().swap(starts_);
    starts_.reserve(expected + 1);
    starts_.push_back(0);
    table_.assign(1024, 0);
    hashes_.assign(1024, 0);
    numbered_.clear();
    numberOf_.clear();
    singleLetter_.fill(0);
    expected_ = expected;
    hashEvery_ = false;
}

void XrefIndex::hashEvery() {
    hashEvery_ = true;
    // A power of two, so that size - 1 works as a mask: 3000 expected texts give 8192 places,
    // since 4096 is below 6000.
    std::size_t places = 1024;  // room for the texts expected at half full
    while (places < 2 * expected_) places *= 2;
    table_.assign(places, 0);
    hashes_.assign(places, 0);
}

void XrefIndex::grow() {
    std::vector<std::uint32_t> oldTable = std::move(table_), oldHashes = std::move(hashes_);
    table_.assign(oldTable.size() * 2, 0);
    hashes_.assign(oldTable.size() * 2, 0);
    std::size_t mask = table_.size() - 1;
    for (std::size_t j = 0; j < oldTable.size(); ++j) {
        if (oldTable[j] == 0) continue;
        // The kept hash saves reading the text again, and as the ids are distinct, a free place is
        // all that is looked for.
        std::size_t i = oldHashes[j] & mask;
        while (table_[i] != 0) i = (i + 1) & mask;
        table_[i] = oldTable[j];
        hashes_[i] = oldHashes[j];
    }
}

std::uint32_t XrefIndex::newId(std::string_view xref) {
    texts_.append(xref);  // empty for a numbered text, which is never compared
    starts_.push_back(static_cast<std::uint32_t>(texts_.size()));
    return size();
}

std::uint32_t XrefIndex::numbered(std::string_view xref, std::size_t& digitsAt) {
    // A prefix of letters, then a number without leading zeros (which the text alone decides,
    // so a text always takes the same way).
    digitsAt = 0;
    while (digitsAt < xref.size() && (xref[digitsAt] < '0' || xref[digitsAt] > '9')) ++digitsAt;
    std::size_t n = xref.size() - digitsAt;
    // The length test comes first, so xref[digitsAt] is read only when a digit is there. I0 passes
    // but I01 does not, as it would share the number of I1; eight digits fit in 32 bits.
    if (n < 1 || n > 8 || digitsAt > 8 || (xref[digitsAt] == '0' && n != 1)) return notNumbered;
    std::uint32_t number = 0;
    for (std::size_t i = digitsAt; i < xref.size(); ++i) {
        if (xref[i] < '0' || xref[i] > '9') return notNumbered;
        number = number * 10 + static_cast<std::uint32_t>(xref[i] - '0');
    }
    return number < largestNumbered ? number : notNumbered;
}

void XrefIndex::spellEvery(std::vector<Spelled>& out) const {
    out.resize(size() + 1);
    for (std::uint32_t id = 1; id <= size(); ++id) {
        std::string_view text = textOf(id);
        std::size_t digitsAt = 0;
        std::uint32_t number = numbered(text, digitsAt);
        out[id] = number != notNumbered && digitsAt == 1
                      ? Spelled{number, static_cast<unsigned char>(text[0])}
                      : Spelled{0, 0};
    }
}

std::uint32_t XrefIndex::idOf(std::string_view xref, Spelled spelled) {
    // The first text of a letter finds 0 here and takes the full way, which makes the letter's
    // table if there is room.
    if (spelled.letter != 0 && !hashEvery_)
        if (std::uint8_t k = singleLetter_[spelled.letter])
            return numberedId(numbered_[k - 1], spelled.number);
    return idOf(xref);
}

std::uint32_t XrefIndex::numberedId(Numbered& table, std::uint32_t number) {
    // Growing by at least half keeps rising numbers from resizing each time: with 1000 places,
    // number 1000 gives 1500 and number 5000 gives 5001.
    if (table.ids.size() <= number)
        table.ids.resize(std::max<std::size_t>(number + 1, table.ids.size() * 3 / 2));
    std::uint32_t& id = table.ids[number];
    if (id == 0) {
        id = newId({});
        table.highest = std::max(table.highest, number);
    }
    return id;
}

void XrefIndex::spareRoom(std::size_t ids, std::vector<model::SpareBytes>& out) const {
    out.push_back(starts_.spare(starts_.size(), ids));
    for (const Numbered& table : numbered_) out.push_back(table.ids.spare(table.highest + 1, ids));
}

std::uint32_t XrefIndex::idOf(std::string_view xref) {
    if (table_.empty()) clear();
    std::size_t digitsAt = 0;
    std::uint32_t number = hashEvery_ ? notNumbered : numbered(xref, digitsAt);
    if (number == notNumbered) return hashedIdOf(xref);
    std::string_view prefix = xref.substr(0, digitsAt);
    // Compared by hand: the prefixes are a letter or two, where memcmp's call costs more than
    // the comparison.
    auto same = [prefix](const std::string& p) {
        if (p.size() != prefix.size()) return false;
        for (std::size_t i = 0; i < p.size(); ++i)
            if (p[i] != prefix[i]) return false;
        return true;
    };
    // A prefix of one letter (I, F, S: nearly every file) finds its table at once.
    Numbered* table = nullptr;
    if (digitsAt == 1) {
        if (std::uint8_t k = singleLetter_[static_cast<unsigned char>(xref[0])])
            table = &numbered_[k - 1];
    } else {
        for (Numbered& t : numbered_)
            if (same(t.prefix)) table = &t;
    }
    // A prefix keeps its table until clear, and one that finds four tables taken is hashed every
    // time, so no text gets two ids.
    if (!table && numbered_.size() < maxNumbered) {
        numbered_.push_back({std::string(prefix), {}});
        // A position is stored, not a pointer, because a later push_back may move the tables.
        if (digitsAt == 1)
            singleLetter_[static_cast<unsigned char>(xref[0])] =
                static_cast<std::uint8_t>(numbered_.size());
        table = &numbered_.back();
        table->ids.reserve(expected_ + 1);
    }
    return table ? numberedId(*table, number) : hashedIdOf(xref);
}

std::string XrefIndex::spellingOf(std::uint32_t id) {
    if (id == 0 || id > size()) return {};
    if (!textOf(id).empty()) return std::string(textOf(id));
    // Ids are only added until clear, so an equal size means the turned-round list is still
    // current.
    if (numberOf_.size() != static_cast<std::size_t>(size()) + 1) {
        numberOf_.assign(static_cast<std::size_t>(size()) + 1, {0, 0});
        for (std::size_t k = 0; k < numbered_.size(); ++k)
            for (std::uint32_t n = 0; n < numbered_[k].ids.size(); ++n)
                if (std::uint32_t i = numbered_[k].ids[n]; i != 0 && i < numberOf_.size())
                    numberOf_[i] = {static_cast<std::uint8_t>(k + 1), n};
    }
    auto [table, number] = numberOf_[id];
    if (table == 0) return {};
    return numbered_[table - 1].prefix + std::to_string(number);
}

std::uint32_t XrefIndex::hashedIdOf(std::string_view xref) {
    std::uint32_t h = hashOf(xref);
    std::size_t mask = table_.size() - 1;
    std::size_t i = h & mask;
    for (; table_[i] != 0; i = (i + 1) & mask)
        if (hashes_[i] == h && textOf(table_[i]) == xref) return table_[i];
    std::uint32_t id = newId(xref);
    table_[i] = id;
    hashes_[i] = h;
    // The id also counts numbered texts, so the table may double early but is never left more than
    // half full, and a search always meets a free place. With 1024 places, id 513 doubles it.
    if (2 * static_cast<std::size_t>(id) > table_.size()) grow();
    return id;
}

}  // namespace kintaly::loader
