#pragma once
// The structured reading: records by their level-0 lines, dates and places by the event above
// them, names split whole, and families linked through cross-references in any order.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "loader/gedcom_line.hpp"
#include "loader/person_table.hpp"
#include "loader/xref_index.hpp"

namespace kintaly::loader {

class StructuredScan {
  public:
    explicit StructuredScan(PersonTable& t);
    // One line of the file; `familyReached` is called at each family record.
    template <typename F>
    void line(std::string_view text, F&& familyReached) {
        if (!parseGedcomLine(text, line_)) return;
        if (line_.level == 0) {
            endRecord();
            startRecord();
            if (record_ == Record::family) familyReached();
            return;
        }
        recordLine();
    }
    // Ends the last record and links persons and families.
    void finish();

  private:
    enum class Record : std::uint8_t { none, head, person, family, submitter, other };
    // What level-2 lines below the current level-1 line belong to.
    enum class Context : std::uint8_t {
        none,
        birth,
        christening,
        baptism,
        death,
        burial,
        name,
        marriage
    };

    void startRecord();
    void endRecord();
    void recordLine();
    void personLine();
    void familyLine();
    std::size_t slot() const { return static_cast<std::size_t>(t_.personCount); }
    // The id of a link's target; noTarget for a value that names no record at all.
    std::uint32_t linkTarget(std::string_view value);
    EventDate readDate(std::string_view value, PersonTable::DateOf event, std::uint32_t owner);
    void linkAll();
    std::uint32_t regionOf(std::string_view place);

    PersonTable& t_;
    GedcomLine line_;
    Record record_ = Record::none;
    Context context_ = Context::none;

    XrefIndex xrefs_;
    Column<std::uint32_t> personOf_;  // by xref id: the slot of the person, 0 for none
    Column<std::uint32_t> familyOf_;  // by xref id: family index + 1, 0 for none
    Column<std::uint32_t> famsOf_;    // by slot: the xref id of the last FAMS
    std::vector<std::pair<std::uint32_t, std::uint32_t>> spouseRefs_;  // by family: HUSB, WIFE
    // Every FAMS and FAMC link (slot, target id) and every CHIL link (family, target id), in
    // file order; the target 0 is @VOID@, which names no record on purpose.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> famsLinks_, famcLinks_, chilLinks_;
    Column<std::uint8_t> claimed_;  // by xref id: a person or family record has it
    // Looked up by the view of a place's part, without making a string of it.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> regionIds_;
    static constexpr std::uint32_t noTarget = UINT32_MAX;

    // The person being read.
    std::uint8_t seen_ = 0;  // bits of the events and lines already met once
    std::uint8_t birthDateRank_ = 0, birthPlaceRank_ = 0;  // 1 BIRT, 2 CHR, 3 BAPM; 0 none yet
    bool deathDateSet_ = false, deathPlaceSet_ = false, burialDateSet_ = false;
    bool nameHasSlash_ = false, givenSet_ = false, surnameSet_ = false;
    std::string given_, surname_;

    // The family being read.
    bool marriageSeen_ = false, marriageDateSet_ = false;

    // Header and submitters.
    bool sourceSet_ = false, fileDateSet_ = false;
    std::uint32_t headSubmitter_ = 0;
    std::vector<std::pair<std::uint32_t, std::string>> submitters_;
};

}  // namespace kintaly::loader
