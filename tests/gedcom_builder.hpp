/*
 * Turns plain structs of strings into one GEDCOM text: header, persons, families, trailer. An
 * empty field leaves its line out, and values go in as given.
 */
#pragma once
// Small GEDCOM texts for tests, written a record at a time.
#include <string>
#include <vector>

namespace kintaly::testing {

struct PersonLines {
    std::string id;  // the cross-reference without @, e.g. "I1"
    std::string name;
    std::string sex;
    std::string birth, birthPlace, death, deathPlace;
    std::vector<std::string> families;  // FAMS references without @
};

// These references and PersonLines::families are written independently, so a test that wants links
// both ways fills in both.
struct FamilyLines {
    std::string id;
    std::string husband, wife, date;
};

inline std::string gedcomOf(const std::vector<PersonLines>& persons,
                            const std::vector<FamilyLines>& families = {}) {
    std::string g = "0 HEAD\n1 SOUR TEST\n";
    for (const PersonLines& p : persons) {
        g += "0 @" + p.id + "@ INDI\n";
        if (!p.name.empty()) g += "1 NAME " + p.name + "\n";
        if (!p.sex.empty()) g += "1 SEX " + p.sex + "\n";
        // Date and place are level 2 lines and need the event above them, so either one brings it
        // in: a place of Oslo alone gives 1 BIRT, then 2 PLAC Oslo.
        if (!p.birth.empty() || !p.birthPlace.empty()) g += "1 BIRT\n";
        if (!p.birth.empty()) g += "2 DATE " + p.birth + "\n";
        if (!p.birthPlace.empty()) g += "2 PLAC " + p.birthPlace + "\n";
        if (!p.death.empty() || !p.deathPlace.empty()) g += "1 DEAT\n";
        if (!p.death.empty()) g += "2 DATE " + p.death + "\n";
        if (!p.deathPlace.empty()) g += "2 PLAC " + p.deathPlace + "\n";
        for (const std::string& f : p.families) g += "1 FAMS @" + f + "@\n";
    }
    for (const FamilyLines& f : families) {
        g += "0 @" + f.id + "@ FAM\n";
        if (!f.husband.empty()) g += "1 HUSB @" + f.husband + "@\n";
        if (!f.wife.empty()) g += "1 WIFE @" + f.wife + "@\n";
        // Without a date no MARR line is written at all.
        if (!f.date.empty()) g += "1 MARR\n2 DATE " + f.date + "\n";
    }
    return g + "0 TRLR\n";
}

}  // namespace kintaly::testing
