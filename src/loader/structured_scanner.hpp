#pragma once
// The structured reading: records by their level-0 lines, dates and places by the event above
// them, names split whole, and families linked through cross-references in any order. Values are
// kept whole, in UTF-8, each converted once from the file's character set.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "loader/gedcom_line.hpp"
#include "loader/xref_index.hpp"
#include "model/person_table.hpp"

namespace kintaly::loader {

using model::Column;
using model::DateValue;
using model::Event;
using model::EventDate;
using model::PersonTable;
using model::TextRef;

// What the scan reports as it meets records.
struct ScanEvents {
    std::function<void()> firstPerson;    // at the first person record
    std::function<void()> familyReached;  // at each family record
};

class StructuredScan {
  public:
    // A part of a file is read beside the others: `planJoin` joins the parts in file order, and
    // its records claim their cross-references only then.
    explicit StructuredScan(PersonTable& t, bool part = false);
    // One line of the file, as its bytes stand (or, for UTF-16, as UTF-8).
    void line(std::string_view text, const ScanEvents& events) {
        ++t_.lineCount;
        if (!parseGedcomLine(text, line_)) return;
        if (line_.level == 0) {
            endRecord();
            startRecord();
            if (record_ == Record::person && t_.personCount == 1 && events.firstPerson)
                events.firstPerson();
            if (record_ == Record::family && events.familyReached) events.familyReached();
            return;
        }
        recordLine();
    }
    // Ends the last record and links persons and families, the kinds of links on up to
    // `threads` threads.
    void finish(unsigned threads = 1);
    // Ends a part's last record.
    void endPart() {
        endRecord();
        record_ = Record::none;
        xrefs_.spellEvery(spelled_);  // here, beside the other parts, not in the join
    }
    // Takes over a part read after everything this scan holds, as if its lines had come here;
    // the part is of no use after. In two steps, so that parts' records are copied side by
    // side: `planJoin`, in file order, numbers what the file's order numbers (references, event
    // tags, regions, claims), takes the header, the texts and the few lists, and makes room;
    // `copyJoined` then writes the part's persons, families, events and links into that room,
    // beside the copies of the parts planned before and after it. A plan moves no column while
    // `roomFor` the part holds; `makeRoomFor` grows them so that it does.
    struct JoinPlan {
        std::size_t slots = 0, families = 0;  // before the part
        std::uint32_t personEvents = 0, familyEvents = 0;
        std::size_t shift = 0;  // of the part's texts
        std::size_t personDetails = 0, familyDetails = 0;
        std::size_t fams = 0, famc = 0, chil = 0, famcNotes = 0, chilNotes = 0;
        std::vector<std::uint32_t> xref;  // by the part's reference id: this scan's
        std::vector<std::uint16_t> tag;
        std::vector<std::uint32_t> region;
    };
    bool roomFor(const StructuredScan& part) const;
    void makeRoomFor(const StructuredScan& part);
    void planJoin(StructuredScan& part, JoinPlan& plan);
    void copyJoined(const StructuredScan& part, const JoinPlan& plan);
    // The memory the next `parts` parts like the last one joined will write (a thread ahead of
    // the joins maps it).
    void spareRoom(int parts, std::vector<model::SpareBytes>& out);

  private:
    // The PEDI and STAT below a FAMC or CHIL link.
    struct LinkNote {
        model::Pedigree kind;
        model::LinkStatus status;
        bool kindGiven;
    };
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
        marriage,
        parentLink,  // below a FAMC or CHIL: its PEDI and STAT
        other
    };

    void startRecord();
    void endRecord();
    void recordLine();
    void personLine();
    void extensionTag();
    void personFactLine();
    void nameValue(std::size_t s, std::string_view value);
    void sexValue(std::size_t s, std::string_view value);
    void namePartLine();
    void personEventValue();
    void familyLine();
    void parentLinkLine(LinkNote& note);
    void eventLine();
    // A TYPE, value, AGE or CAUS of the current event.
    void detail(PersonTable::Detail what, TextRef text);
    std::size_t slot() const { return static_cast<std::size_t>(t_.personCount); }
    // The value of the current line, converted and kept.
    TextRef keep(std::string_view value);
    // The event of the current level-1 line, added at its first DATE or PLAC; its index.
    std::uint32_t currentEvent();
    std::uint16_t tagId(std::string_view tag);
    // The id of a link's target; noTarget for a value that names no record at all.
    std::uint32_t linkTarget(std::string_view value);
    void noteUnread(const DateValue& date, TextRef text, PersonTable::DateOf event,
                    std::uint32_t owner);
    void linkAll(unsigned threads);
    std::uint32_t regionOf(std::string_view place);
    std::uint32_t placeRegion(TextRef place);  // of the place this line kept, once per place

    // The places met lately, by a hash of their text: one met again (a parish, a town) is
    // kept once, its region found once. A place missed is simply stored again. Its first bytes
    // are kept beside it: comparing them reads no memory far back in the text.
    struct alignas(64) RecentPlace {
        std::uint64_t hash = 0;
        TextRef ref;  // empty: no place here yet
        char head[24] = {};
        std::uint32_t region = 0;  // + 1 once asked, else 0
    };
    RecentPlace& recentPlace(std::string_view value);
    static constexpr std::size_t wholeRecentPlaces = 1 << 14, partRecentPlaces = 1 << 11;
    std::vector<RecentPlace> places_;
    TextRef keepPlace(std::string_view value);
    std::uint32_t* placeRegion_ = nullptr;  // the region of the place this line kept, if any

    PersonTable& t_;
    bool part_ = false;
    // Of the last part planned: its persons, events, families' events and most links of a kind.
    std::size_t lastPersons_ = 0, lastEvents_ = 0, lastFamilyEvents_ = 0, lastLinks_ = 0;
    std::size_t lastIds_ = 0, lastFamilies_ = 0, lastNotes_ = 0;  // its references, families, notes
    // The ids the last part's persons and families claimed, lowest and highest: the next
    // parts' claims likely follow on.
    std::uint32_t claimedFrom_[2] = {}, claimedTo_[2] = {};
    // A part's records in file order with the cross-reference each claims: a slot, or a family's
    // number + 1.
    struct Claim {
        std::uint32_t id, value;
        bool family;
    };
    std::vector<Claim> claims_;
    bool claimXref(std::uint32_t id, std::uint32_t value, bool family);
    GedcomLine line_;
    Record record_ = Record::none;
    Context context_ = Context::none;
    std::string scratch_;

    XrefIndex xrefs_;
    std::vector<XrefIndex::Spelled> spelled_;  // a part's references as read, by id
    Column<std::uint32_t> personOf_;           // by xref id: the slot of the person, 0 for none
    Column<std::uint32_t> familyOf_;           // by xref id: family index + 1, 0 for none
    struct Link {
        std::uint32_t first, second;
    };
    Column<Link> spouseRefs_;  // by family: HUSB, WIFE
    // Every FAMS and FAMC link (slot, target id) and every CHIL link (family, target id), in
    // file order; the target 0 is @VOID@, which names no record on purpose.
    Column<Link> famsLinks_, famcLinks_, chilLinks_;
    Column<LinkNote> famcNotes_, chilNotes_;  // by the link's index
    // Looked up by the view of a place's part, without making a string of it.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> regionIds_;
    std::unordered_map<std::string, std::uint16_t, TextHash, std::equal_to<>> tagIds_;
    std::vector<std::pair<std::uint32_t, std::uint16_t>> shortTags_;  // tagWord, id
    static constexpr std::uint32_t noTarget = UINT32_MAX;

    // The level-1 line of the record being read, while it may own an event.
    char eventTag_[16] = {};
    std::size_t eventTagLength_ = 0;  // 0: the line owns no event
    bool eventTagCut_ = false;        // a tag longer than eventTag_ is looked up whole
    std::string longTag_;
    std::uint32_t event_ = 0;  // the event of that line + 1; 0 until its first DATE or PLAC
    bool eventDated_ = false, eventPlaced_ = false, eventTyped_ = false;
    TextRef pendingType_;  // a TYPE met before the event's first DATE or PLAC

    // The person being read.
    std::uint8_t seen_ = 0;  // bits of the events and lines already met once
    std::uint8_t birthDateRank_ = 0, birthPlaceRank_ = 0;  // 1 BIRT, 2 CHR, 3 BAPM; 0 none yet
    bool deathDateSet_ = false, deathPlaceSet_ = false, burialDateSet_ = false;
    bool nameHasSlash_ = false;

    // The family being read.
    bool marriageSeen_ = false, marriageDateSet_ = false;

    // Header and submitters.
    bool sourceSet_ = false, fileDateSet_ = false;
    bool inSchema_ = false;  // within the header's SCHMA
    std::uint32_t headSubmitter_ = 0;
    std::vector<std::pair<std::uint32_t, TextRef>> submitters_;
};

}  // namespace kintaly::loader
