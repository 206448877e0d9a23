#include "loader/structured_scanner.hpp"

#include "loader/date_reading.hpp"

namespace kintaly::loader {

namespace {

namespace seen {
inline constexpr std::uint8_t birth = 1, christening = 2, baptism = 4, death = 8, name = 16,
                              sex = 32, husband = 1, wife = 2, submitterName = 1;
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
    auto claim = [id](Column<std::uint32_t>& of, std::uint32_t value) {
        if (id == 0) return;
        if (of.size() <= id) of.resize(static_cast<std::size_t>(id) + 1 + of.size() / 2);
        if (of[id] == 0) of[id] = value;  // the first record with a cross-reference keeps it
    };
    if (tag == "INDI") {
        record_ = Record::person;
        ++t_.personCount;
        t_.ensureSlot(t_.personCount);
        if (famsOf_.size() <= slot()) famsOf_.resize(static_cast<std::size_t>(t_.slotCount()));
        t_.personId[slot()] = recordNumber(line_.xref);
        claim(personOf_, static_cast<std::uint32_t>(slot()));
        birthDateRank_ = birthPlaceRank_ = 0;
        deathDateSet_ = deathPlaceSet_ = false;
        nameHasSlash_ = false;
        given_.clear();
        surname_.clear();
    } else if (tag == "FAM") {
        record_ = Record::family;
        t_.families.emplace_back();
        spouseRefs_.emplace_back(0, 0);
        claim(familyOf_, static_cast<std::uint32_t>(t_.families.size()));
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
                                           {"DEAT", seen::death, Context::death}};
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
            std::string_view target = pointerTarget(value);
            famsOf_[s] = target.empty() ? 0 : xrefs_.idOf(target);
            ++t_.familyLinkCount;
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
                t_.birthEvent[s] = readEventDate(value);
            } else if (tag == "PLAC" && (birthPlaceRank_ == 0 || rank < birthPlaceRank_)) {
                birthPlaceRank_ = rank;
                t_.birthPlace[s].assignValue(value);
            }
            return;
        }
        case Context::death:
            if (tag == "DATE" && !deathDateSet_) {
                deathDateSet_ = true;
                t_.deathDate[s].assignValue(value);
                t_.deathEvent[s] = readEventDate(value);
            } else if (tag == "PLAC" && !deathPlaceSet_) {
                deathPlaceSet_ = true;
                t_.deathPlace[s].assignValue(value);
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
            std::string_view target = pointerTarget(line_.value);
            if (!target.empty()) ref = xrefs_.idOf(target);
        };
        if (tag == "HUSB") {
            spouse(seen::husband, spouseRefs_.back().first);
        } else if (tag == "WIFE") {
            spouse(seen::wife, spouseRefs_.back().second);
        } else if (tag == "MARR" && !marriageSeen_) {
            marriageSeen_ = true;
            context_ = Context::marriage;
        }
        return;
    }
    if (line_.level == 2 && context_ == Context::marriage && tag == "DATE" && !marriageDateSet_) {
        marriageDateSet_ = true;
        PersonTable::Family& f = t_.families.back();
        f.marriageDate.assignValue(line_.value);
        f.marriage = readEventDate(line_.value);
    }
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
