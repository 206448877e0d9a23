#pragma once
// The person table: every individual of the loaded file in file order, as parallel columns
// indexed by slot (slot k is the k-th individual record; slot 0 holds no person).
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/charset.hpp"

namespace kintaly::loader {

inline constexpr int maxPersons = 400;  // the table never has fewer slots than this
inline constexpr std::size_t nameWidth = 30;
inline constexpr std::size_t dateWidth = 16;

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
    bool empty() const { return length == 0; }
};

// A part of fullName: the given name and the surname are always cut from it.
struct TextPart {
    std::uint8_t start = 0;  // 0-based
    std::uint8_t length = 0;
};

struct PersonTable {
    // Columns. Ids are the numbers of cross-references; texts keep the blank after the tag.
    std::vector<double> personId;
    std::vector<FixedText<nameWidth>> fullName;
    std::vector<TextPart> givenNamePart;
    std::vector<TextPart> surnamePart;
    std::vector<FixedText<1>> sex;
    std::vector<FixedText<dateWidth>> birthDate;
    std::vector<FixedText<nameWidth>> birthPlace;
    std::vector<FixedText<dateWidth>> deathDate;
    std::vector<FixedText<nameWidth>> deathPlace;
    std::vector<double> familyId;
    std::vector<double> husbandId;
    std::vector<double> wifeId;
    std::vector<FixedText<dateWidth>> marriageDate;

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

    // Header values, not cut to any width.
    std::string sourceSoftware;
    std::string fileDate;
    std::string genealogistName;

    std::string_view givenName(long long slot) const { return part(slot, givenNamePart); }
    std::string_view surname(long long slot) const { return part(slot, surnamePart); }

    long long slotCount() const { return static_cast<long long>(personId.size()); }
    // Empties slots 0 to the larger of maxPersons and personTotal.
    void empty();
    // Makes sure slot exists (a file that grew between the counting pass and the scan).
    void ensureSlot(long long slot);

  private:
    std::string_view part(long long slot, const std::vector<TextPart>& parts) const {
        TextPart p = parts[static_cast<std::size_t>(slot)];
        return fullName[static_cast<std::size_t>(slot)].view().substr(p.start, p.length);
    }
    void resize(std::size_t slots);
};

// The program's one table, and the name of the file in use.
PersonTable& table();
std::string& inputFileName();

}  // namespace kintaly::loader
