#pragma once
// The person table: every individual of the loaded file in file order, as parallel columns
// indexed by slot (slot k is the k-th individual record; slot 0 holds no person).
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "console/charset.hpp"
#include "screen/screen_kit.hpp"

namespace kintaly::loader {

inline constexpr int maxPersons = 400;  // the table never has fewer slots than this
inline constexpr std::size_t nameWidth = 30;
inline constexpr std::size_t dateWidth = 16;
// The parts of a name as the structured reading keeps them (their own widths, cut apart).
inline constexpr std::size_t givenWidth = 29;
inline constexpr std::size_t surnameWidth = 28;

// How a file is read. The literal rules take values from fixed positions and substrings, as the
// files of the early 1990s were written; the structured reading follows levels, records and
// cross-references, which every file of today needs.
enum class Reading : std::uint8_t { structured, literal };

// The year and month a date names; month 0 when it names none of the Gregorian or Julian months.
// All zero bytes mean no date, as for every column (see Column).
struct EventDate {
    std::int16_t year = 0;
    std::uint8_t month = 0;
    bool known = false;
    bool hasYear() const { return known; }
};

// Memory for a column that comes zeroed from the system and is touched only where a load
// writes: a column of a million persons that the file leaves empty costs no memory, and no time
// is spent filling it with zeros. Its values must be all zero bytes by default.
template <typename T>
struct ZeroedAllocator {
    static_assert(std::is_trivially_copyable_v<T>);
    using value_type = T;
    ZeroedAllocator() = default;
    template <typename U>
    ZeroedAllocator(const ZeroedAllocator<U>&) {}
    T* allocate(std::size_t n) {
        void* p = std::calloc(n, sizeof(T));
        if (p == nullptr) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) { std::free(p); }
    template <typename U>
    void construct(U*) noexcept {}  // the zero bytes calloc gave are the default value
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    bool operator==(const ZeroedAllocator&) const { return true; }
};
template <typename T>
using Column = std::vector<T, ZeroedAllocator<T>>;

// A text of at most N characters stored in place, so a million persons need no allocations.
template <std::size_t N>
struct FixedText {
    std::uint8_t length = 0;
    char data[N] = {};

    std::string_view view() const { return {data, length}; }
    void assign(std::string_view text) {
        length = static_cast<std::uint8_t>(text.size() < N ? text.size() : N);
        if (length) std::memcpy(data, text.data(), length);  // an empty view may hold no pointer
    }
    // A value text as the structured reading stores it: a blank, then the value, cut to N.
    void assignValue(std::string_view value) {
        if (value.empty()) {
            length = 0;
            return;
        }
        data[0] = ' ';
        std::size_t n = value.size() < N - 1 ? value.size() : N - 1;
        std::memcpy(data + 1, value.data(), n);
        length = static_cast<std::uint8_t>(n + 1);
    }
    bool empty() const { return length == 0; }
};

// A part of fullName (literal reading) or of the person's text in PersonTable::names.
struct TextPart {
    std::uint8_t start = 0;  // 0-based
    std::uint8_t length = 0;
};

struct PersonTable {
    // Columns. Ids are the numbers of cross-references; texts keep the blank after the tag.
    Column<double> personId;
    Column<FixedText<nameWidth>> fullName;
    Column<TextPart> givenNamePart;
    Column<TextPart> surnamePart;
    Column<FixedText<1>> sex;
    Column<FixedText<dateWidth>> birthDate;
    Column<FixedText<nameWidth>> birthPlace;
    Column<FixedText<dateWidth>> deathDate;
    Column<FixedText<nameWidth>> deathPlace;
    // The literal reading's links by number; the structured one links by slot (below).
    Column<double> familyId;
    Column<double> husbandId;
    Column<double> wifeId;
    Column<FixedText<dateWidth>> marriageDate;

    // Filled by the structured reading only: the years and months of the dates, read from the
    // whole values; the spouses' slots (0: none); given names and surnames end to end.
    Column<EventDate> birthEvent, deathEvent;
    Column<std::uint32_t> husbandSlot, wifeSlot;
    Column<std::uint32_t> nameAt;
    std::string names;
    // Every family record once, in file order (structured reading).
    struct Family {
        std::uint32_t husband = 0, wife = 0;  // slots, 0 when the record names no such person
        FixedText<dateWidth> marriageDate;
        EventDate marriage;
    };
    std::vector<Family> families;

    // Filled by the structured reading for the extra statistics. Families are numbered from 0 in
    // file order; a link to a record that is not in the file links nothing and is kept in
    // brokenLinks instead.
    Column<EventDate> burialEvent;  // the first BURI date
    // The last part of the birth and death places (after the last comma: the country or
    // region), read from the whole value, as an index into regions + 1; 0 for no place.
    Column<std::uint32_t> birthRegion, deathRegion;
    std::vector<std::string> regions;
    Column<std::uint32_t> parentFamily;            // the family of the first FAMC, + 1; 0 for none
    std::vector<std::uint32_t> spouseFamilyStart;  // by slot: where its FAMS families begin
    std::vector<std::uint32_t> spouseFamilyList;   // every FAMS family of every person, in order
    std::vector<std::uint32_t> childStart;         // by family: where its CHIL children begin
    std::vector<std::uint32_t> childList;          // every CHIL child of every family, in order
    enum class LinkKind : std::uint8_t { fams, famc, husb, wife, chil };
    struct BrokenLink {
        LinkKind kind;
        std::uint32_t owner;  // the person's slot (FAMS, FAMC) or the family's number
    };
    std::vector<BrokenLink> brokenLinks;
    // A cross-reference that names a second record: the later record, a person (its slot) or a
    // family (its number).
    struct DuplicateXref {
        bool family;
        std::uint32_t owner;
        std::string xref;
    };
    std::vector<DuplicateXref> duplicateXrefs;
    // A date value of a birth, christening, baptism, death, burial or marriage that the date
    // reading does not understand, whole.
    enum class DateOf : std::uint8_t { birth, death, burial, marriage };
    struct UnreadDate {
        DateOf event;
        std::uint32_t owner;  // slot, or family number for a marriage
        std::string text;
    };
    std::vector<UnreadDate> unreadDates;

    std::span<const std::uint32_t> spouseFamiliesOf(long long slot) const {
        return rangeOf(spouseFamilyStart, spouseFamilyList, static_cast<std::size_t>(slot));
    }
    std::span<const std::uint32_t> childrenOf(std::size_t family) const {
        return rangeOf(childStart, childList, family);
    }

    // The reading that filled the table.
    Reading reading = Reading::structured;

    // The literal reading's spouses by person number (spouse_index.cpp): built on first use.
    struct SpouseIndex {
        bool sequential = false;  // personId k in slot k for every person: the number is the slot
        bool built = false;
        std::vector<std::pair<double, long long>> byId;  // sorted by id, then slot
    };
    mutable SpouseIndex spouses;

    // Counters of the last load.
    long long personTotal = 0;
    long long lineCount = 0;
    long long personCount = 0;
    long long familyLinkCount = 0;
    long long maleCount = 0;
    long long femaleCount = 0;

    // The file's character set, found when the counting pass opens it and kept for the other
    // passes.
    console::Charset charset = console::Charset::cp437;

    // The name of the file the table was read from, as it was given.
    std::string loadedFile;

    // Header values, not cut to any width.
    std::string sourceSoftware;
    std::string fileDate;
    std::string genealogistName;

    std::string_view givenName(long long slot) const { return part(slot, givenNamePart); }
    std::string_view surname(long long slot) const { return part(slot, surnamePart); }

    long long slotCount() const { return static_cast<long long>(personId.size()); }
    bool literal() const { return reading == Reading::literal; }
    // Empties slots 0 to the larger of maxPersons and personTotal.
    void clear();
    // Makes sure slot exists (a file that grew between the counting pass and the scan).
    void ensureSlot(long long slot);

  private:
    static std::span<const std::uint32_t> rangeOf(const std::vector<std::uint32_t>& start,
                                                  const std::vector<std::uint32_t>& list,
                                                  std::size_t i) {
        if (i + 1 >= start.size()) return {};
        return std::span<const std::uint32_t>(list).subspan(start[i], start[i + 1] - start[i]);
    }
    std::string_view part(long long slot, const Column<TextPart>& parts) const {
        std::size_t s = static_cast<std::size_t>(slot);
        TextPart p = parts[s];
        if (reading == Reading::structured)
            return std::string_view(names).substr(nameAt[s] + p.start, p.length);
        return fullName[s].view().substr(p.start, p.length);
    }
    void resize(std::size_t slots);
};

// What the title box of a screen drawn from the table names: with the literal rules the file
// name as given, however long; else its base name, cut to the 15 columns before "Number of
// persons in file:".
kit::TitleText titleOf(const PersonTable& t);

// "Given Surname" as stored (code page 437), without the blanks around the parts.
std::string nameOf(const PersonTable& t, long long slot);
// A person as the lists name them: "Given Surname [12]", the number being the one List
// Individual takes; "(no name)" for a person without one, "(none)" for slot 0.
std::string whoIs(const PersonTable& t, long long slot);
// The first letter of the surname, folded as the search folds it and in capitals; 0 for none.
char surnameInitial(const PersonTable& t, long long slot);

}  // namespace kintaly::loader
