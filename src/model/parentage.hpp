#pragma once
// Parentage as every screen and walk takes it, made once after a load from the links as written.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>
#include <string_view>

#include "model/person_table.hpp"

namespace kintaly::model {

// A FAMC or CHIL link as the file writes it, resolved to a person's slot and a family's number.
struct WrittenLink {
    std::uint32_t person = 0, family = 0;
    Pedigree kind = Pedigree::birth;
    LinkStatus status = LinkStatus::none;
    bool kindGiven = false;  // a PEDI was written
};

// How the screens name a parent and a child by each kind of link ("adoptive " father, an
// "adopted" child); both empty for birth.
struct PedigreeWords {
    std::string_view parent, child;
};
const PedigreeWords& pedigreeWords(Pedigree kind);
// " (challenged)", " (disproven)", " (proven)"; empty for none.
std::string_view linkStatusNote(LinkStatus status);

// Fills the parent links, the birth families and the families' children (childStart, childList,
// childLinks) for slots 1 to persons - 1, from every FAMC (in file order, so by person) and the
// families' CHIL lists (listedChildStart, listedChildList); chilNotes are the CHIL links that
// have a PEDI or STAT. A link written on both sides is one link; its kind is the FAMC's PEDI,
// else the CHIL's, else birth. The FAMC links are taken by value: their memory goes back as
// soon as they are read. Persons and families are taken on up to `threads` threads.
void linkParentage(PersonTable& t, std::size_t persons, std::vector<WrittenLink> famc,
                   std::vector<WrittenLink> chilNotes, unsigned threads = 1);

}  // namespace kintaly::model
