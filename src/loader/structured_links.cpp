// The links of a structured load, resolved once every record has been read: a part of the scan
// of structured_scanner.cpp.
#include <algorithm>

#include "loader/structured_scanner.hpp"
#include "model/parentage.hpp"

namespace kintaly::loader {

using namespace model;  // the loader fills the model

// The links of the extra statistics, resolved now that every record is known: the families of
// each person and the children of each family as ranges, the first FAMC as the parents' family,
// and every link that names no record kept by kind.
void StructuredScan::linkAll() {
    using Kind = PersonTable::LinkKind;
    auto resolve = [](const Column<std::uint32_t>& of, std::uint32_t id) -> std::uint32_t {
        if (id == noTarget) return 0;
        return id < of.size() ? of[id] : 0;
    };
    // Why a link to `id` links nothing: a record of the other kind, one whose reference differs
    // only in case (looked up in a table made at the first such link), or none.
    std::unordered_map<std::string, bool> folded;  // lower-case reference: a family's?
    auto problemOf = [&](std::uint32_t id, bool wantFamily) {
        if (id == noTarget || id == 0) return PersonTable::LinkProblem::missing;
        const Column<std::uint32_t>& other = wantFamily ? personOf_ : familyOf_;
        if (id < other.size() && other[id] != 0) return PersonTable::LinkProblem::wrongType;
        if (folded.empty()) {
            auto lower = [](std::string_view x) {
                std::string l(x);
                for (char& c : l)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                return l;
            };
            for (long long p = 1; p <= static_cast<long long>(slot()); ++p)
                folded.emplace(lower(t_.value(t_.personXref[static_cast<std::size_t>(p)])), false);
            for (const PersonTable::Family& f : t_.families)
                folded.emplace(lower(t_.value(f.xref)), true);
            folded.emplace(std::string(), false);  // never empty again
        }
        std::string wanted = xrefs_.spellingOf(id);
        for (char& c : wanted) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        auto at = folded.find(wanted);
        return at != folded.end() && at->second == wantFamily && !wanted.empty()
                   ? PersonTable::LinkProblem::caseOnly
                   : PersonTable::LinkProblem::missing;
    };
    auto broken = [this](Kind kind, std::uint32_t owner,
                         PersonTable::LinkProblem problem = PersonTable::LinkProblem::missing) {
        t_.brokenLinks.push_back({kind, owner, problem});
    };
    for (std::size_t f = 0; f < t_.families.size(); ++f) {
        auto [husband, wife] = spouseRefs_[f];
        auto owner = static_cast<std::uint32_t>(f);
        if (husband != 0 && t_.families[f].husband == 0)
            broken(Kind::husb, owner, problemOf(husband, false));
        if (wife != 0 && t_.families[f].wife == 0)
            broken(Kind::wife, owner, problemOf(wife, false));
    }
    // Ranges over links in owner order: starts[k] is where owner k's entries begin.
    auto ranges = [&](const Column<Link>& links, const Column<std::uint32_t>& targets, Kind kind,
                      std::size_t owners, std::vector<std::uint32_t>& starts,
                      std::vector<std::uint32_t>& list, bool familyTargets) {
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
                    broken(kind, static_cast<std::uint32_t>(k), problemOf(id, familyTargets));
                } else {
                    list.push_back(familyTargets ? target - 1 : target);
                }
            }
        }
        starts[owners] = static_cast<std::uint32_t>(list.size());
    };
    ranges(famsLinks_, familyOf_, Kind::fams, slot() + 1, t_.spouseFamilyStart, t_.spouseFamilyList,
           true);
    ranges(chilLinks_, personOf_, Kind::chil, t_.families.size(), t_.listedChildStart,
           t_.listedChildList, false);
    std::vector<WrittenLink> famc, chil;
    famc.reserve(famcLinks_.size());
    std::uint32_t firstOf = 0, firstFamily = 0;  // the person of the last FAMC, its first family
    for (std::size_t i = 0; i < famcLinks_.size(); ++i) {
        auto [s, id] = famcLinks_[i];
        if (id == 0) continue;
        std::uint32_t family = resolve(familyOf_, id);
        if (family == 0) {
            broken(Kind::famc, s, problemOf(id, true));
            continue;
        }
        const LinkNote& note = famcNotes_[i];
        famc.push_back({s, family - 1, note.kind, note.status, note.kindGiven});
        if (firstOf != s) {
            firstOf = s;
            firstFamily = family;
        } else if (firstFamily != family &&
                   (t_.severalParentFamilies.empty() || t_.severalParentFamilies.back() != s)) {
            t_.severalParentFamilies.push_back(s);
        }
    }
    Column<Link>().swap(famcLinks_);
    Column<LinkNote>().swap(famcNotes_);
    for (std::size_t i = 0; i < chilLinks_.size(); ++i) {
        const LinkNote& note = chilNotes_[i];
        if (!note.kindGiven && note.status == LinkStatus::none) continue;
        auto [f, id] = chilLinks_[i];
        std::uint32_t child = id == 0 ? 0 : resolve(personOf_, id);
        if (child == 0) continue;  // kept as a broken link above
        chil.push_back({child, f, note.kind, note.status, note.kindGiven});
    }
    for (auto* v : {&famsLinks_, &famcLinks_, &chilLinks_}) Column<Link>().swap(*v);
    for (auto* v : {&famcNotes_, &chilNotes_}) Column<LinkNote>().swap(*v);
    linkParentage(t_, static_cast<std::size_t>(slot()) + 1, std::move(famc), std::move(chil));
}

}  // namespace kintaly::loader
