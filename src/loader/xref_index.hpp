#pragma once
// Cross-reference texts as small numbers, so records can be linked in any order once the file
// has been read. Most files name records by a short prefix and a number (I12, F3): those are
// found by the number in a table per prefix, which a hash of the text would make wait on memory
// for every line that links two records.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/person_table.hpp"

namespace kintaly::loader {

using model::Column;

class XrefIndex {
  public:
    // Expected records: sizes the tables once instead of growing them.
    void clear(std::size_t expected = 0);
    // The number of a cross-reference text, from 1; a new text gets the next one.
    std::uint32_t idOf(std::string_view xref);
    // A text read as idOf reads it (by another index, beside): a letter and a number, or none.
    struct Spelled {
        std::uint32_t number = 0;
        unsigned char letter = 0;  // 0: another text
    };
    // Every id's text as read (by id, from 1), for another index to take over.
    void spellEvery(std::vector<Spelled>& out) const;
    // idOf(xref), where `spelled` is the text as read: a letter's table is found at once.
    std::uint32_t idOf(std::string_view xref, Spelled spelled);
    std::uint32_t size() const {
        return starts_.empty() ? 0 : static_cast<std::uint32_t>(starts_.size() - 1);
    }
    // The text of any id, numbered ones included ("F12"), for the rare link that finds no
    // record: the numbered tables are turned round the first time it is asked.
    std::string spellingOf(std::uint32_t id);
    // The text of an id from 1 to size() (empty for a numbered one).
    std::string_view textOf(std::uint32_t id) const {
        return std::string_view(texts_).substr(starts_[id - 1], starts_[id] - starts_[id - 1]);
    }

    // The memory the next `ids` new ids will likely write, by address (a thread ahead of the
    // writer maps it): numbers go on from the highest, as most files number their records.
    void spareRoom(std::size_t ids, std::vector<model::SpareBytes>& out) const;

    // Every text kept whole and hashed, none in a numbered table: an index of a part of a file,
    // whose numbers are scattered over the whole range (a table would be read before it is
    // written, page by page, which costs every core a flush).
    void hashEvery();
    // Every id with its text (after hashEvery), for another index to take over.
    template <typename F>
    void eachText(F&& f) const {
        for (std::uint32_t id = 1; id <= size(); ++id) f(id, textOf(id));
    }

  private:
    struct Numbered {
        std::string prefix;
        Column<std::uint32_t> ids;  // by number; 0 while the text has no id
        std::uint32_t highest = 0;  // the highest number given an id
    };
    static constexpr std::size_t maxNumbered = 4;  // prefixes kept in tables
    // For spellingOf: each id's table (+ 1, 0 for a hashed text) and number.
    std::vector<std::pair<std::uint8_t, std::uint32_t>> numberOf_;
    // Numbers below 2^26: a table grows to the largest number seen, and its zeroed memory costs
    // only the pages its numbers touch.
    static constexpr std::uint32_t largestNumbered = 1u << 26;

    static constexpr std::uint32_t notNumbered = UINT32_MAX;
    // The number of a text of a prefix and a number (digitsAt: the prefix's length), or
    // notNumbered.
    static std::uint32_t numbered(std::string_view xref, std::size_t& digitsAt);
    std::uint32_t numberedId(Numbered& table, std::uint32_t number);
    std::uint32_t newId(std::string_view xref);
    std::uint32_t hashedIdOf(std::string_view xref);
    void grow();

    std::string texts_;                 // every text end to end
    Column<std::uint32_t> starts_;      // id k's text runs from starts_[k-1] to starts_[k]
    std::vector<std::uint32_t> table_;  // open addressing: an id, 0 for a free place
    std::vector<std::uint32_t> hashes_;
    std::vector<Numbered> numbered_;
    std::size_t expected_ = 0;
    bool hashEvery_ = false;
    std::array<std::uint8_t, 256> singleLetter_{};  // by a one-letter prefix: its table + 1
};

}  // namespace kintaly::loader
