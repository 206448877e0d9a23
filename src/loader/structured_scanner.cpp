#include "loader/structured_scanner.hpp"

#include "loader/date_reading.hpp"

namespace kintaly::loader {

namespace {

namespace seen {
inline constexpr std::uint8_t birth = 1, christening = 2, baptism = 4, death = 8, name = 16,
                              sex = 32, burial = 64, husband = 1, wife = 2, submitterName = 1;
}

std::string_view cut(std::string_view text, std::size_t width) {
    return text.substr(0, width);
}

// A header value: the blank after the tag, then the value.
std::string headerValue(std::string_view value) {
    std::string text;
    if (!value.empty()) {
        text = ' ';
        text.append(value);
    }
    return text;
}

}  // namespace

StructuredScan::StructuredScan(PersonTable& t) : t_(t) {
    xrefs_.clear(static_cast<std::size_t>(t.personTotal) * 3 / 2);
    t.families.reserve(static_cast<std::size_t>(t.personTotal) / 3);
    t.names.reserve(static_cast<std::size_t>(t.personTotal) * 24);
    famsOf_.resize(static_cast<std::size_t>(t.slotCount()));
    personOf_.reserve(static_cast<std::size_t>(t.slotCount()));
}

void StructuredScan::startRecord() {
    context_ = Context::none;
    seen_ = 0;
    std::string_view tag = line_.tag;
    std::uint32_t id = line_.xref.empty() ? 0 : xrefs_.idOf(line_.xref);
    auto claim = [this, id](Column<std::uint32_t>& of, std::uint32_t value, bool family) {
        if (id == 0) return;
        if (of.size() <= id) of.resize(static_cast<std::size_t>(id) + 1 + of.size() / 2);
        if (claimed_.size() <= id)
            claimed_.resize(static_cast<std::size_t>(id) + 1 + claimed_.size() / 2);
        if (claimed_[id]) {  // the first record with a cross-reference keeps it
            t_.duplicateXrefs.push_back(
                {family, family ? value - 1 : value, std::string(line_.xref)});
            return;
        }
        claimed_[id] = 1;
        of[id] = value;
    };
    if (tag == "INDI") {
        record_ = Record::person;
        ++t_.personCount;
        t_.ensureSlot(t_.personCount);
        if (famsOf_.size() <= slot()) famsOf_.resize(static_cast<std::size_t>(t_.slotCount()));
        t_.personId[slot()] = recordNumber(line_.xref);
        claim(personOf_, static_cast<std::uint32_t>(slot()), false);
        birthDateRank_ = birthPlaceRank_ = 0;
        deathDateSet_ = deathPlaceSet_ = burialDateSet_ = false;
        nameHasSlash_ = false;
        given_.clear();
        surname_.clear();
    } else if (tag == "FAM") {
        record_ = Record::family;
        t_.families.emplace_back();
        spouseRefs_.emplace_back(0, 0);
        claim(familyOf_, static_cast<std::uint32_t>(t_.families.size()), true);
        marriageSeen_ = marriageDateSet_ = false;
    } else if (tag == "HEAD") {
        record_ = Record::head;
    } else if (tag == "SUBM") {
        record_ = Record::submitter;
        submitters_.emplace_back(id, std::string());
    } else {
        record_ = Record::other;
    }
}

void StructuredScan::endRecord() {
    if (record_ != Record::person || !(seen_ & seen::name)) return;
    std::size_t s = slot();
    std::string_view given = cut(given_, givenWidth), surname = cut(surname_, surnameWidth);
    t_.nameAt[s] = static_cast<std::uint32_t>(t_.names.size());
    t_.names.append(given);
    t_.names.append(surname);
    t_.givenNamePart[s] = {0, static_cast<std::uint8_t>(given.size())};
    t_.surnamePart[s] = {static_cast<std::uint8_t>(given.size()),
                         static_cast<std::uint8_t>(surname.size())};
}

void StructuredScan::recordLine() {
    if (line_.level == 1) context_ = Context::none;
    switch (record_) {
        case Record::person:
            personLine();
            break;
        case Record::family:
            familyLine();
            break;
        case Record::head:
            if (line_.level != 1) break;
            if (line_.tag == "SOUR" && !sourceSet_) {
                sourceSet_ = true;
                t_.sourceSoftware = headerValue(line_.value);
            } else if (line_.tag == "DATE" && !fileDateSet_) {
                fileDateSet_ = true;
                t_.fileDate = headerValue(line_.value);
            } else if (line_.tag == "SUBM" && headSubmitter_ == 0) {
                std::string_view target = pointerTarget(line_.value);
                if (!target.empty()) headSubmitter_ = xrefs_.idOf(target);
            }
            break;
        case Record::submitter:
            if (line_.level == 1 && line_.tag == "NAME" && !(seen_ & seen::submitterName)) {
                seen_ |= seen::submitterName;
                submitters_.back().second.assign(line_.value);
            }
            break;
        default:
            break;
    }
}

void StructuredScan::personLine() {
    std::size_t s = slot();
    std::string_view tag = line_.tag, value = line_.value;
    if (line_.level == 1) {
        struct Event {
            std::string_view tag;
            std::uint8_t bit;
            Context context;
        };
        static constexpr Event events[] = {{"BIRT", seen::birth, Context::birth},
                                           {"CHR", seen::christening, Context::christening},
                                           {"BAPM", seen::baptism, Context::baptism},
                                           {"DEAT", seen::death, Context::death},
                                           {"BURI", seen::burial, Context::burial}};
        for (const Event& e : events) {
            if (tag == e.tag) {
                if (!(seen_ & e.bit)) context_ = e.context;
                seen_ |= e.bit;
                return;
            }
        }
        if (tag == "NAME") {
            if (seen_ & seen::name) return;  // later names are aliases
            seen_ |= seen::name;
            context_ = Context::name;
            t_.fullName[s].assignValue(value);
            std::size_t slash = value.find('/');
            nameHasSlash_ = slash != std::string_view::npos;
            given_.clear();
            if (!value.empty()) given_ = ' ';
            given_.append(value.substr(0, slash));
            if (nameHasSlash_) {
                std::string_view rest = value.substr(slash + 1);
                surname_.assign(rest.substr(0, rest.find('/')));
            }
        } else if (tag == "SEX") {
            if (seen_ & seen::sex) return;
            seen_ |= seen::sex;
            char c = value.empty() ? ' ' : value[0];
            if (c == 'M' || c == 'm') {
                ++t_.maleCount;
                t_.sex[s].assign("M");
            } else if (c == 'F' || c == 'f') {
                ++t_.femaleCount;
                t_.sex[s].assign("F");
            }
        } else if (tag == "FAMS") {
            std::uint32_t target = linkTarget(value);
            famsOf_[s] = target == noTarget ? 0 : target;
            famsLinks_.emplace_back(static_cast<std::uint32_t>(s), target);
            ++t_.familyLinkCount;
        } else if (tag == "FAMC") {
            famcLinks_.emplace_back(static_cast<std::uint32_t>(s), linkTarget(value));
        }
        return;
    }
    if (line_.level != 2) return;
    switch (context_) {
        case Context::name:
            if (nameHasSlash_) return;
            if (tag == "GIVN") {
                given_.clear();
                if (!value.empty()) given_ = ' ';
                given_.append(value);
            } else if (tag == "SURN") {
                surname_.assign(value);
            }
            return;
        case Context::birth:
        case Context::christening:
        case Context::baptism: {
            std::uint8_t rank = context_ == Context::birth         ? 1
                                : context_ == Context::christening ? 2
                                                                   : 3;
            if (tag == "DATE" && (birthDateRank_ == 0 || rank < birthDateRank_)) {
                birthDateRank_ = rank;
                t_.birthDate[s].assignValue(value);
                t_.birthEvent[s] =
                    readDate(value, PersonTable::DateOf::birth, static_cast<std::uint32_t>(s));
            } else if (tag == "PLAC" && (birthPlaceRank_ == 0 || rank < birthPlaceRank_)) {
                birthPlaceRank_ = rank;
                t_.birthPlace[s].assignValue(value);
                t_.birthRegion[s] = regionOf(value);
            }
            return;
        }
        case Context::death:
            if (tag == "DATE" && !deathDateSet_) {
                deathDateSet_ = true;
                t_.deathDate[s].assignValue(value);
                t_.deathEvent[s] =
                    readDate(value, PersonTable::DateOf::death, static_cast<std::uint32_t>(s));
            } else if (tag == "PLAC" && !deathPlaceSet_) {
                deathPlaceSet_ = true;
                t_.deathPlace[s].assignValue(value);
                t_.deathRegion[s] = regionOf(value);
            }
            return;
        case Context::burial:
            if (tag == "DATE" && !burialDateSet_) {
                burialDateSet_ = true;
                t_.burialEvent[s] =
                    readDate(value, PersonTable::DateOf::burial, static_cast<std::uint32_t>(s));
            }
            return;
        default:
            return;
    }
}

void StructuredScan::familyLine() {
    std::string_view tag = line_.tag;
    if (line_.level == 1) {
        auto spouse = [&](std::uint8_t bit, std::uint32_t& ref) {
            if (seen_ & bit) return;
            seen_ |= bit;
            ref = linkTarget(line_.value);
        };
        if (tag == "HUSB") {
            spouse(seen::husband, spouseRefs_.back().first);
        } else if (tag == "WIFE") {
            spouse(seen::wife, spouseRefs_.back().second);
        } else if (tag == "MARR" && !marriageSeen_) {
            marriageSeen_ = true;
            context_ = Context::marriage;
        } else if (tag == "CHIL") {
            chilLinks_.emplace_back(static_cast<std::uint32_t>(t_.families.size() - 1),
                                    linkTarget(line_.value));
        }
        return;
    }
    if (line_.level == 2 && context_ == Context::marriage && tag == "DATE" && !marriageDateSet_) {
        marriageDateSet_ = true;
        PersonTable::Family& f = t_.families.back();
        f.marriageDate.assignValue(line_.value);
        f.marriage = readDate(line_.value, PersonTable::DateOf::marriage,
                              static_cast<std::uint32_t>(t_.families.size() - 1));
    }
}

std::uint32_t StructuredScan::regionOf(std::string_view place) {
    std::size_t comma = place.rfind(',');
    std::string_view last = comma == std::string_view::npos ? place : place.substr(comma + 1);
    while (!last.empty() && (last.front() == ' ' || last.front() == '\t')) last.remove_prefix(1);
    while (!last.empty() && (last.back() == ' ' || last.back() == '\t')) last.remove_suffix(1);
    if (last.empty()) return 0;
    if (auto at = regionIds_.find(last); at != regionIds_.end()) return at->second;
    t_.regions.emplace_back(last);
    auto id = static_cast<std::uint32_t>(t_.regions.size());
    regionIds_.emplace(std::string(last), id);
    return id;
}

std::uint32_t StructuredScan::linkTarget(std::string_view value) {
    std::string_view target = pointerTarget(value);
    if (target.empty()) return noTarget;
    if (target == "VOID") return 0;
    return xrefs_.idOf(target);
}

EventDate StructuredScan::readDate(std::string_view value, PersonTable::DateOf event,
                                   std::uint32_t owner) {
    EventDate date = readEventDate(value);
    if (!date.known && !value.empty())
        t_.unreadDates.push_back({event, owner, std::string(value.substr(0, 80))});
    return date;
}

// The links of the extra statistics, resolved now that every record is known: the families of
// each person and the children of each family as ranges, the first FAMC as the parents' family,
// and every link that names no record kept by kind.
void StructuredScan::linkAll() {
    using Kind = PersonTable::LinkKind;
    auto resolve = [this](const Column<std::uint32_t>& of, std::uint32_t id) -> std::uint32_t {
        if (id == noTarget) return 0;
        return id < of.size() ? of[id] : 0;
    };
    auto broken = [this](Kind kind, std::uint32_t owner) {
        t_.brokenLinks.push_back({kind, owner});
    };
    for (std::size_t f = 0; f < t_.families.size(); ++f) {
        auto [husband, wife] = spouseRefs_[f];
        auto owner = static_cast<std::uint32_t>(f);
        if (husband != 0 && t_.families[f].husband == 0) broken(Kind::husb, owner);
        if (wife != 0 && t_.families[f].wife == 0) broken(Kind::wife, owner);
    }
    // Ranges over links in owner order: starts[k] is where owner k's entries begin.
    auto ranges = [&](const std::vector<std::pair<std::uint32_t, std::uint32_t>>& links,
                      const Column<std::uint32_t>& targets, Kind kind, std::size_t owners,
                      std::vector<std::uint32_t>& starts, std::vector<std::uint32_t>& list,
                      bool familyTargets) {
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
                    broken(kind, static_cast<std::uint32_t>(k));
                } else {
                    list.push_back(familyTargets ? target - 1 : target);
                }
            }
        }
        starts[owners] = static_cast<std::uint32_t>(list.size());
    };
    ranges(famsLinks_, familyOf_, Kind::fams, slot() + 1, t_.spouseFamilyStart, t_.spouseFamilyList,
           true);
    ranges(chilLinks_, personOf_, Kind::chil, t_.families.size(), t_.childStart, t_.childList,
           false);
    for (auto [s, id] : famcLinks_) {
        if (id == 0) continue;
        std::uint32_t family = resolve(familyOf_, id);
        if (family == 0) {
            broken(Kind::famc, s);
        } else if (t_.parentFamily[s] == 0) {
            t_.parentFamily[s] = family;
        }
    }
    for (auto* v : {&famsLinks_, &famcLinks_, &chilLinks_})
        std::vector<std::pair<std::uint32_t, std::uint32_t>>().swap(*v);
}

void StructuredScan::finish() {
    endRecord();
    record_ = Record::none;
    auto lookUp = [](const Column<std::uint32_t>& of, std::uint32_t id) {
        return id < of.size() ? of[id] : 0;
    };
    for (std::size_t f = 0; f < t_.families.size(); ++f) {
        t_.families[f].husband = lookUp(personOf_, spouseRefs_[f].first);
        t_.families[f].wife = lookUp(personOf_, spouseRefs_[f].second);
    }
    linkAll();
    for (std::size_t s = 1; s <= slot(); ++s) {
        std::uint32_t f = lookUp(familyOf_, famsOf_[s]);
        if (f == 0) continue;
        const PersonTable::Family& family = t_.families[f - 1];
        t_.husbandSlot[s] = family.husband;
        t_.wifeSlot[s] = family.wife;
        t_.marriageDate[s] = family.marriageDate;
    }

    // The submitter the header names, else the first submitter record; without slashes.
    const std::string* name = nullptr;
    for (const auto& [id, text] : submitters_)
        if (id != 0 && id == headSubmitter_) {
            name = &text;
            break;
        }
    if (!name && !submitters_.empty()) name = &submitters_.front().second;
    t_.genealogistName.clear();
    if (name) {
        std::string plain;
        for (char c : *name)
            if (c != '/') plain += c;
        while (!plain.empty() && plain.back() == ' ') plain.pop_back();
        t_.genealogistName = headerValue(plain);
    }
}

}  // namespace kintaly::loader
