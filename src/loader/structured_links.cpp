// The links of a structured load, resolved once every record has been read: a part of the scan
// of structured_scanner.cpp.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "loader/structured_scanner.hpp"
#include "model/first_marriage.hpp"
#include "model/parentage.hpp"
#include "text/parallel_tasks.hpp"

namespace kintaly::loader {

using namespace model;  // the loader fills the model

// The links of the extra statistics, resolved now that every record is known: the families of
// each person and the children of each family as ranges, the first FAMC as the parents' family,
// and every link that names no record kept by kind.
void StructuredScan::linkAll(unsigned threads) {
    using Kind = PersonTable::LinkKind;
    auto resolve = [](const Column<std::uint32_t>& of, std::uint32_t id) -> std::uint32_t {
        if (id == noTarget) return 0;
        return id < of.size() ? of[id] : 0;
    };
    // Why a link to `id` links nothing: a record of the other kind, one whose reference differs
    // only in case (looked up among the references' folded hashes, sorted at the first such
    // link, each hit compared whole), or none.
    auto lower = [](std::string_view x) {
        std::string l(x);
        for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return l;
    };
    auto foldedHash = [](std::string_view x) {
        std::uint64_t h = 14695981039346656037u;
        for (char c : x)
            h = (h ^ static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)))) *
                1099511628211u;
        return h;
    };
    struct Folded {
        std::uint64_t hash;
        std::uint32_t record;  // a slot, or families' number + persons
        bool operator<(const Folded& o) const {
            return hash < o.hash || (hash == o.hash && record < o.record);
        }
    };
    std::vector<Folded> folded;
    const auto persons = static_cast<std::uint32_t>(slot());
    auto xrefOfRecord = [&](std::uint32_t r) {
        return r <= persons ? t_.value(t_.personXref[r])
                            : t_.value(t_.families[r - persons - 1].xref);
    };
    auto problemOf = [&](std::uint32_t id, bool wantFamily) {
        if (id == noTarget || id == 0) return PersonTable::LinkProblem::missing;
        const Column<std::uint32_t>& other = wantFamily ? personOf_ : familyOf_;
        if (id < other.size() && other[id] != 0) return PersonTable::LinkProblem::wrongType;
        if (folded.empty()) {
            folded.reserve(persons + t_.families.size());
            for (std::uint32_t p = 1; p <= persons; ++p)
                folded.push_back({foldedHash(xrefOfRecord(p)), p});
            for (std::uint32_t f = 0; f < t_.families.size(); ++f)
                folded.push_back({foldedHash(xrefOfRecord(persons + f + 1)), persons + f + 1});
            std::sort(folded.begin(), folded.end());
            folded.push_back({UINT64_MAX, UINT32_MAX});  // never empty again
        }
        std::string wanted = lower(xrefs_.spellingOf(id));
        if (wanted.empty()) return PersonTable::LinkProblem::missing;
        std::uint64_t h = foldedHash(wanted);
        // The first record of that folded reference decides, as the first one kept it.
        std::uint32_t first = UINT32_MAX;
        for (auto at = std::lower_bound(folded.begin(), folded.end(), Folded{h, 0});
             at != folded.end() && at->hash == h; ++at)
            if (at->record != UINT32_MAX && lower(xrefOfRecord(at->record)) == wanted) {
                std::uint32_t slotOrFamily = at->record;
                bool isFamily = slotOrFamily > persons;
                // The earlier of a person and a family of one folded reference: persons were
                // entered first, so a family wins only where no person has it.
                if (first == UINT32_MAX || (!isFamily && first > persons)) first = slotOrFamily;
            }
        bool family = first != UINT32_MAX && first > persons;
        return first != UINT32_MAX && family == wantFamily ? PersonTable::LinkProblem::caseOnly
                                                           : PersonTable::LinkProblem::missing;
    };
    // The links that link nothing, by kind, their reasons found once every kind is through
    // (the look-up by folded reference is made at the first): in the order they are kept.
    struct Unlinked {
        Kind kind;
        std::uint32_t owner, id;
        bool wantFamily;
    };
    std::vector<Unlinked> spouses, fams, chil, famc;
    for (std::size_t f = 0; f < t_.families.size(); ++f) {
        auto [husband, wife] = spouseRefs_[f];
        auto owner = static_cast<std::uint32_t>(f);
        if (husband != 0 && t_.families[f].husband == 0)
            spouses.push_back({Kind::husb, owner, husband, false});
        if (wife != 0 && t_.families[f].wife == 0)
            spouses.push_back({Kind::wife, owner, wife, false});
    }
    // Ranges over links in owner order: starts[k] is where owner k's entries begin.
    auto ranges = [&](const Column<Link>& links, const Column<std::uint32_t>& targets, Kind kind,
                      std::size_t owners, std::vector<std::uint32_t>& starts,
                      std::vector<std::uint32_t>& list, bool familyTargets,
                      std::vector<Unlinked>& broken) {
        starts.assign(owners + 1, 0);
        list.reserve(links.size());
        std::size_t next = 0;
        for (std::size_t k = 0; k < owners; ++k) {
            starts[k] = static_cast<std::uint32_t>(list.size());
            for (; next < links.size() && links[next].first == k; ++next) {
                std::uint32_t id = links[next].second;
                if (id == 0) continue;  // @VOID@
                std::uint32_t target = resolve(targets, id);
                if (target == 0) {
                    broken.push_back({kind, static_cast<std::uint32_t>(k), id, familyTargets});
                } else {
                    list.push_back(familyTargets ? target - 1 : target);
                }
            }
        }
        starts[owners] = static_cast<std::uint32_t>(list.size());
    };
    // Each kind of link on its own thread where there are some.
    std::vector<WrittenLink> famcLinks, chilNotes;
    const std::function<void()> kinds[] = {
        [&] {
            ranges(famsLinks_, familyOf_, Kind::fams, slot() + 1, t_.spouseFamilyStart,
                   t_.spouseFamilyList, true, fams);
        },
        [&] {
            ranges(chilLinks_, personOf_, Kind::chil, t_.families.size(), t_.listedChildStart,
                   t_.listedChildList, false, chil);
        },
        [&] {
            famcLinks.reserve(famcLinks_.size());
            std::uint32_t firstOf = 0, firstFamily = 0;  // the person of the last FAMC, its first
            for (std::size_t i = 0; i < famcLinks_.size(); ++i) {
                auto [s, id] = famcLinks_[i];
                if (id == 0) continue;
                std::uint32_t family = resolve(familyOf_, id);
                if (family == 0) {
                    famc.push_back({Kind::famc, s, id, true});
                    continue;
                }
                const LinkNote& note = famcNotes_[i];
                famcLinks.push_back({s, family - 1, note.kind, note.status, note.kindGiven});
                if (firstOf != s) {
                    firstOf = s;
                    firstFamily = family;
                } else if (firstFamily != family && (t_.severalParentFamilies.empty() ||
                                                     t_.severalParentFamilies.back() != s)) {
                    t_.severalParentFamilies.push_back(s);
                }
            }
        },
        [&] {
            for (std::size_t i = 0; i < chilLinks_.size(); ++i) {
                const LinkNote& note = chilNotes_[i];
                if (!note.kindGiven && note.status == LinkStatus::none) continue;
                auto [f, id] = chilLinks_[i];
                std::uint32_t child = id == 0 ? 0 : resolve(personOf_, id);
                if (child == 0) continue;  // kept as a broken link by the ranges
                chilNotes.push_back({child, f, note.kind, note.status, note.kindGiven});
            }
        }};
    text::runTasks(kinds, threads);
    for (const std::vector<Unlinked>* kind : {&spouses, &fams, &chil, &famc})
        for (const Unlinked& u : *kind)
            t_.brokenLinks.push_back({u.kind, u.owner, problemOf(u.id, u.wantFamily)});
    // Every reference is resolved and every link read: their tables go back as the parentage
    // adds its own, beside it where there are threads.
    struct Spent {
        Column<Link> links[4];
        Column<LinkNote> notes[2];
        Column<std::uint32_t> of[2];
        XrefIndex xrefs;
    };
    auto spent = std::make_unique<Spent>(Spent{{std::move(famsLinks_), std::move(famcLinks_),
                                                std::move(chilLinks_), std::move(spouseRefs_)},
                                               {std::move(famcNotes_), std::move(chilNotes_)},
                                               {std::move(personOf_), std::move(familyOf_)},
                                               std::move(xrefs_)});
    xrefs_.clear();
    std::jthread freeing;
    if (threads > 1)
        freeing = std::jthread([gone = std::move(spent)]() mutable { gone.reset(); });
    else
        spent.reset();
    // The family of each person's first marriage, the one the record page and the lists show,
    // beside the parentage.
    const std::function<void()> families[] = {
        [&] { markFirstMarriages(t_); },
        [&] {
            linkParentage(t_, static_cast<std::size_t>(slot()) + 1, std::move(famcLinks),
                          std::move(chilNotes), threads);
        }};
    text::runTasks(families, threads);
}

}  // namespace kintaly::loader
