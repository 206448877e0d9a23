/*
 * Counts how many children families have and how old mothers and fathers were when their children
 * were born, then gives the figures as a paged screen or as named data rows. Both ways out start
 * from the same pass over the families, so they agree for the same table. In that pass a helper
 * puts each parent and child pair either into a list of ages or into one counter saying why no age
 * was taken. The lists are reduced to youngest, mean and oldest once the last family is done.
 */
#include "reports/family_stats.hpp"

#include <algorithm>

#include "console/cell_screen.hpp"
#include "kit/figure_rows.hpp"
#include "kit/paged_lines.hpp"
#include "model/person_data.hpp"
#include "reports/check_days.hpp"
#include "text/number_format.hpp"

namespace kintaly::reports {

namespace colour = kit::colour;

namespace {

// Each call adds to exactly one place: one of the five counters or `ages`. The order of the tests
// matters, since each later branch relies on what the earlier ones ruled out: `*childBirth` is
// read only once it is known to be set, and `parent` is looked up only once it is not 0.
void addParentAge(ParentAges& p, std::vector<int>& ages, const model::PersonTable& t,
                  std::uint32_t parent, std::uint32_t child, std::optional<int> childBirth,
                  CheckKind impossible) {
    // The limits come from the default settings, not from settings passed in by the caller,
    // because the function takes none.
    const CheckSettings& defaults = defaultCheckSettings();
    auto days = [&](std::uint32_t slot) {
        return daysOf(t, birthEventOf(t, slot), defaults.aboutYears);
    };
    if (!childBirth) {
        ++p.noChildBirthYear;
    } else if (parent == 0) {
        ++p.noParent;
    } else if (std::optional<int> birth = birthYearOf(t, parent); !birth) {
        ++p.noParentBirthYear;
    } else if (*childBirth < *birth) {
        // Compares bare years, ahead of the check for impossible ages, so a parent of 1850 with a
        // child of 1848 is counted here and not as impossible. Equal years go on to the next test.
        ++p.childBeforeParent;
    } else if (impossibleParentAge(days(parent), days(child), impossible, defaults)) {
        ++p.impossible;
    } else {
        // The age comes from the two birth events where `yearsBetween` can give one; otherwise it
        // is the difference of the years, so 1825 and 1850 give 25.
        ages.push_back(yearsBetween(birthEventOf(t, parent), birthEventOf(t, child))
                           .value_or(*childBirth - *birth));
    }
}

void addAgeLines(std::vector<kit::ScreenLine>& lines, std::string_view who, const ParentAges& p) {
    // Without ages `youngest` was never worked out, so dashes stand in for all three figures.
    std::string figures = p.ages.n == 0 ? std::string("mean –, youngest –, oldest –")
                                        : "mean " + meanText(p.ages) + ", youngest " +
                                              std::to_string(p.youngest) + ", oldest " +
                                              std::to_string(p.ages.largest);
    lines.push_back({{2, colour::lightBlue, "Age of " + std::string(who) + " at a child's birth:"},
                     {42, colour::lightGreen, figures}});
    // `who` is both the label and the switch for the wording: any text other than "mothers" gets
    // "without a father".
    for (const std::string& text :
         restsOnLines(p.ages.n,
                      {{p.noChildBirthYear, "children without a birth year"},
                       {p.noParent, who == "mothers" ? "without a mother" : "without a father"},
                       {p.noParentBirthYear, "with the parent's birth year unknown"},
                       {p.childBeforeParent, "born before the parent"},
                       {p.impossible, "with an age the checks call impossible"}},
                      74))
        lines.push_back({{4, colour::cyan, text}});
}

}  // namespace

// `children` and `mostChildren` count every child a family lists, while the ages come from blood
// children alone, so a parent's ages and left-out counts can add up to less than `children`.
// Mothers and fathers are handed the same children, so their two totals match.
FamilyFigures countFamilies(const model::PersonTable& t) {
    FamilyFigures f;
    f.families = static_cast<long long>(t.families.size());
    std::vector<int> motherAges, fatherAges;
    std::vector<std::uint32_t> order;
    for (std::size_t i = 0; i < t.families.size(); ++i) {
        auto children = t.childrenOf(i);
        if (!children.empty()) {
            ++f.withChildren;
            // Holds indexes into `t.families`, and childless families never enter it, so they
            // cannot appear among the largest.
            order.push_back(static_cast<std::uint32_t>(i));
        }
        f.children += static_cast<long long>(children.size());
        f.mostChildren = std::max(f.mostChildren, static_cast<int>(children.size()));
        const model::PersonTable::Family& family = t.families[i];
        // Parents' ages at the births of their own children, not of adopted ones.
        t.eachBloodChild(i, [&](std::uint32_t child) {
            std::optional<int> born = birthYearOf(t, child);
            addParentAge(f.mothers, motherAges, t, family.wife, child, born,
                         CheckKind::impossibleMotherAge);
            addParentAge(f.fathers, fatherAges, t, family.husband, child, born,
                         CheckKind::impossibleFatherAge);
        });
    }
    // Capped at the size of `order`, as the sort's middle iterator must not pass the end.
    std::size_t shown = std::min<std::size_t>(10, order.size());
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(shown),
                      order.end(), [&t](std::uint32_t a, std::uint32_t b) {
                          std::size_t ca = t.childrenOf(a).size(), cb = t.childrenOf(b).size();
                          // Equal counts fall back to file position, which keeps the list the same
                          // from run to run: families 0, 1 and 2 with 3, 5 and 5 children come out
                          // as 1, 2, 0.
                          return ca != cb ? ca > cb : a < b;
                      });
    f.largest.assign(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(shown));
    for (auto [p, ages] :
         {std::pair{&f.mothers, &motherAges}, std::pair{&f.fathers, &fatherAges}}) {
        // The minimum has to be taken before the next line moves the ages away.
        if (!ages->empty()) p->youngest = *std::min_element(ages->begin(), ages->end());
        p->ages = spreadOf(std::move(*ages));
    }
    return f;
}

void showFamilyStatistics(console::Screen& screen, const model::PersonTable& t,
                          const kit::RecordOpener& open) {
    FamilyFigures f = countFamilies(t);
    std::vector<kit::ScreenLine> lines;
    auto figure = [&lines](std::string label, std::string value) {
        lines.push_back(
            {{2, colour::lightBlue, std::move(label)}, {42, colour::lightGreen, std::move(value)}});
    };
    figure("Families (family records):", std::to_string(f.families));
    figure("  with children:", std::to_string(f.withChildren));
    figure("  without children:", std::to_string(f.families - f.withChildren));
    // The mean is over all families, childless ones included: 4, 2 and 0 children give 6 / 3 = 2.
    // With no families there is nothing to divide by.
    figure("Children per family:", f.families == 0
                                       ? std::string("mean –, largest –")
                                       : "mean " + text::roundedText(f.children, f.families) +
                                             ", largest " + std::to_string(f.mostChildren));
    lines.push_back(
        {{4, colour::cyan,
          "n = " + std::to_string(f.families) + " families; children are those CHIL lines name"}});
    lines.push_back({});
    addAgeLines(lines, "mothers", f.mothers);
    addAgeLines(lines, "fathers", f.fathers);
    lines.push_back({});
    lines.push_back({{2, colour::green, "The largest families"}, {70, colour::green, "Children"}});
    // Must be taken after the heading is added and before the first family row, because `persons`
    // is filled from this offset.
    std::size_t firstFamily = lines.size();
    for (std::size_t i = 0; i < f.largest.size(); ++i) {
        const model::PersonTable::Family& family = t.families[f.largest[i]];
        lines.push_back({{2, colour::yellow, rightAligned(std::to_string(i + 1), 3)},
                         kit::personPiece(7, colour::lightMagenta, t, family.husband),
                         kit::personPiece(38, colour::cyan, t, family.wife),
                         {70, colour::lightGreen,
                          rightAligned(std::to_string(t.childrenOf(f.largest[i]).size()), 8)}});
    }
    // Runs parallel to `lines`, so it is sized after the last line has been added; a line pushed
    // later would have no entry.
    std::vector<long long> persons(lines.size(), 0);  // a family's line opens its husband
    for (std::size_t i = 0; i < f.largest.size(); ++i) {
        const model::PersonTable::Family& family = t.families[f.largest[i]];
        // Falls back to the wife when the husband's slot is 0; with neither, the entry stays 0.
        persons[firstFamily + i] = family.husband ? family.husband : family.wife;
    }
    kit::showPagedLines(screen, kit::titleOf(t), "Family Statistics", {}, lines, open, persons);
}

// Figures that have no meaning for an empty set are given as an empty `FigureValue`, which keeps
// them apart from a real 0; plain counts are given even when 0.
void familyStatisticsData(const model::PersonTable& t, kit::FigureOut& out) {
    reports::FamilyFigures f = reports::countFamilies(t);
    kit::figureRows(
        out, {{"families", f.families},
              {"with_children", f.withChildren},
              {"without_children", f.families - f.withChildren},
              {"children", f.children},
              {"mean_children",
               f.families == 0 ? kit::FigureValue()
                               : kit::decimalFigure(text::roundedText(f.children, f.families))},
              {"most_children", f.families == 0
                                    ? kit::FigureValue()
                                    : kit::FigureValue(static_cast<long long>(f.mostChildren))}});
    for (auto [who, p] : {std::pair{"mothers", &f.mothers}, std::pair{"fathers", &f.fathers}}) {
        std::string w(who);
        bool none = p->ages.n == 0;  // no mean, youngest or oldest of an empty set
        // The prefix keeps the two groups apart, as in "mothers_n" and "fathers_n". The `_n` row
        // and the left-out rows together account for every blood child visited.
        for (auto& [name, value] : std::initializer_list<std::pair<std::string, kit::FigureValue>>{
                 {w + "_n", p->ages.n},
                 {w + "_mean_age",
                  none ? kit::FigureValue() : kit::decimalFigure(reports::meanText(p->ages))},
                 {w + "_youngest", none ? kit::FigureValue()
                                        : kit::FigureValue(static_cast<long long>(p->youngest))},
                 {w + "_oldest", none ? kit::FigureValue()
                                      : kit::FigureValue(static_cast<long long>(p->ages.largest))},
                 {w + "_left_out_no_child_birth_year", p->noChildBirthYear},
                 {w + "_left_out_no_parent", p->noParent},
                 {w + "_left_out_no_parent_birth_year", p->noParentBirthYear},
                 {w + "_left_out_child_before_parent", p->childBeforeParent},
                 {w + "_left_out_impossible_age", p->impossible}})
            out.row({name, value});
    }
}

}  // namespace kintaly::reports
