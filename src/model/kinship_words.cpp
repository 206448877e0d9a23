// The words of kinship: what a relative is called ("a second cousin twice removed", "the
// adopted son", "a step-mother", "the wife of ... , an aunt"), from the walks of kinship.cpp.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/kinship.hpp"

namespace kintaly::model {

namespace {

std::string_view sexOf(const PersonTable& t, std::uint32_t slot) {
    return t.sex[slot].view();
}

std::string_view bySex(std::string_view sex, std::string_view male, std::string_view female,
                       std::string_view either) {
    return sex == "M" ? male : sex == "F" ? female : either;
}

// "great-" and "great-great-"; past that counted as the ancestors table counts them ("3rd
// great-"), which a reader can take in at a glance and a loop's hundred thousand generations
// cannot stretch.
std::string greats(int n) {
    if (n >= 3) return ordinalNumber(n) + " great-";
    return n == 2 ? "great-great-" : n == 1 ? "great-" : "";
}

std::string ordinal(int n) {
    static constexpr std::array<std::string_view, 10> words{"first", "second", "third",   "fourth",
                                                            "fifth", "sixth",  "seventh", "eighth",
                                                            "ninth", "tenth"};
    if (n >= 1 && n <= 10) return std::string(words[static_cast<std::size_t>(n - 1)]);
    return ordinalNumber(n);
}

std::string removedText(int n) {
    if (n == 0) return "";
    if (n == 1) return " once removed";
    if (n == 2) return " twice removed";
    std::string text = " ";  // appended, not concatenated: GCC 12 misreads that (bug 105651)
    text += std::to_string(n);
    text += " times removed";
    return text;
}

// "the son", "a second cousin", "an aunt": a direct line is one person, the others are some.
std::string withArticle(const Kinship& k, const std::string& word) {
    if (k.up == 0 || k.down == 0) return "the " + word;
    bool vowel = !word.empty() && std::string_view("aeiou").find(word[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + word;
}

}  // namespace

std::string ordinalNumber(int n) {
    int last = n % 10, lastTwo = n % 100;
    std::string_view suffix = lastTwo >= 11 && lastTwo <= 13 ? "th"
                              : last == 1                    ? "st"
                              : last == 2                    ? "nd"
                              : last == 3                    ? "rd"
                                                             : "th";
    return std::to_string(n) + std::string(suffix);
}

std::string kinWord(int up, int down, std::string_view sex, bool half) {
    std::string h = half ? "half-" : "";
    if (up == 0 && down == 0) return "same person";
    if (up == 0) {  // a descendant
        std::string child(bySex(sex, "son", "daughter", "child"));
        if (down == 1) return child;
        return greats(down - 2) + "grand" + child;
    }
    if (down == 0) {  // an ancestor
        std::string parent(bySex(sex, "father", "mother", "parent"));
        if (up == 1) return parent;
        return greats(up - 2) + "grand" + parent;
    }
    if (up == 1 && down == 1) return h + std::string(bySex(sex, "brother", "sister", "sibling"));
    if (up == 1)
        return h + greats(down - 2) + std::string(bySex(sex, "nephew", "niece", "nibling"));
    if (down == 1) return h + greats(up - 2) + std::string(bySex(sex, "uncle", "aunt", "pibling"));
    return (half ? "half " : "") + ordinal(std::min(up, down) - 1) + " cousin" +
           removedText(std::abs(up - down));
}

namespace {

// Whether every day a can mean is before every day b can mean.
bool surelyBefore(const DateValue& a, const DateValue& b) {
    return a.hasDays() && b.hasDays() && a.last != DateValue::openEnd &&
           b.first != DateValue::openStart && a.last < b.first;
}

DateValue dayOf(const PersonTable& t, const Column<std::uint32_t>& column, std::uint32_t slot) {
    const Event* e = t.personEvent(column, slot);
    return e ? e->when() : DateValue{};
}

// Whether a parent's spouse is the child's step-parent: not when the step-parent surely died
// before the child was born, nor when every marriage of the two surely began after the child's
// death.
bool stepInLife(const PersonTable& t, std::uint32_t step, std::uint32_t parent,
                std::uint32_t child) {
    DateValue born = dayOf(t, t.birthDateAt, child), died = dayOf(t, t.deathDateAt, child);
    if (surelyBefore(dayOf(t, t.deathDateAt, step), born)) return false;
    bool married = false, inLife = false;
    for (std::uint32_t f : t.spouseFamiliesOf(step)) {
        const PersonTable::Family& family = t.families[f];
        if (family.husband != parent && family.wife != parent) continue;
        married = true;
        DateValue wed =
            family.marriageAt ? t.familyEvents[family.marriageAt - 1].when() : DateValue{};
        if (!surelyBefore(died, wed)) inLife = true;
    }
    return !married || inLife;
}

}  // namespace

std::string marriagePhrase(const PersonTable& t, const Relationship& r, const MarriageLink& m) {
    std::string_view sex = sexOf(t, static_cast<std::uint32_t>(r.second));
    auto first = static_cast<std::uint32_t>(r.first), second = static_cast<std::uint32_t>(r.second);
    const Kinship& k = m.blood;
    std::string spouse = whoIs(t, m.spouse);
    std::string_view spouseSex = sexOf(t, m.spouse);
    if (m.ofFirst) {
        // The second is the spouse's blood relative.
        if (k.up == 1 && k.down == 0)
            return "the " + std::string(bySex(sex, "father", "mother", "parent")) + "-in-law";
        if (k.up == 1 && k.down == 1 && !k.half())
            return "a " + std::string(bySex(sex, "brother", "sister", "sibling")) + "-in-law";
        if (k.up == 0 && k.down == 1 && stepInLife(t, first, m.spouse, second))
            return "a step-" + std::string(bySex(sex, "son", "daughter", "child"));
        // "an uncle of Eleanor [1690], the wife of" (the first person, after this).
        return withArticle(k, kinWord(k.up, k.down, sex, k.half())) + " of " + spouse + ", the " +
               std::string(bySex(spouseSex, "husband", "wife", "spouse"));
    }
    // The second is the spouse of the first's blood relative.
    if (k.up == 0 && k.down == 1)
        return "the " + std::string(bySex(sex, "son", "daughter", "child")) + "-in-law";
    if (k.up == 1 && k.down == 1 && !k.half())
        return "a " + std::string(bySex(sex, "brother", "sister", "sibling")) + "-in-law";
    if (k.up == 1 && k.down == 0 && stepInLife(t, second, m.spouse, first))
        return "a step-" + std::string(bySex(sex, "father", "mother", "parent"));
    return "the " + std::string(bySex(sex, "husband", "wife", "spouse")) + " of " + spouse + ", " +
           withArticle(k, kinWord(k.up, k.down, spouseSex, k.half()));
}

std::string linkedPhrase(const LinkedParent& l, std::string_view sex) {
    // By kind: the words before and after the child's or the parent's word.
    struct Words {
        std::string_view child, parent, after;
    };
    static constexpr Words words[] = {
        {"the ", "the ", ""},
        {"the adopted ", "the adoptive ", ""},
        {"a foster ", "a foster ", ""},
        {"the ", "the ", " by sealing"},
        {"a ", "a ", " by another link"},
    };
    const Words& w = words[static_cast<std::size_t>(l.kind)];
    std::string_view word = l.secondIsChild ? bySex(sex, "son", "daughter", "child")
                                            : bySex(sex, "father", "mother", "parent");
    return std::string(l.secondIsChild ? w.child : w.parent) + std::string(word) +
           std::string(w.after);
}

std::string relationshipPhrase(const PersonTable& t, const Relationship& r) {
    std::string second = whoIs(t, r.second), first = whoIs(t, r.first);
    std::string_view sex = sexOf(t, static_cast<std::uint32_t>(r.second));
    if (r.first == r.second) return second + " is the same person";
    if (!r.blood.empty()) {
        const Kinship& k = r.blood.front();
        return second + " is " + withArticle(k, kinWord(k.up, k.down, sex, k.half())) + " of " +
               first;
    }
    if (r.spouses)
        return second + " is the " + std::string(bySex(sex, "husband", "wife", "spouse")) + " of " +
               first;
    if (r.linked.family != 0) return second + " is " + linkedPhrase(r.linked, sex) + " of " + first;
    if (!r.marriage.empty())
        return second + " is " + marriagePhrase(t, r, r.marriage.front()) + " of " + first;
    return "No relationship is found between " + second + " and " + first;
}

}  // namespace kintaly::model
