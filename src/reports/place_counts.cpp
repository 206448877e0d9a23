/*
 * Counts the regions in which persons were born and died, and shows or writes the two rankings
 * next to each other. A person holds a region as a number into the table's list, with 0 for none,
 * so counting goes by number first and folds the spellings only afterwards. The screen and the
 * data rows both start from countPlaces and use the two-list helpers of the name counts. Choosing
 * a place on the screen walks the persons again, looking at the birth or the death column
 * according to the side chosen.
 */
#include "reports/place_counts.hpp"

#include <algorithm>
#include <unordered_map>

#include "console/cell_screen.hpp"
#include "kit/figure_rows.hpp"
#include "kit/paged_lines.hpp"
#include "model/person_data.hpp"
#include "reports/life_events.hpp"
#include "text/charset.hpp"
#include "text/cp437.hpp"

namespace kintaly::reports {

namespace colour = kit::colour;

namespace {

// A region's spelling in UTF-8, and its folded form.
std::string regionName(const model::PersonTable& t, std::size_t r) {
    // Region numbers start at 1 and the list at 0, so r must not be 0 here.
    return t.regions[r - 1];
}
std::string regionKey(const model::PersonTable& t, std::size_t r) {
    return text::foldedKey(regionName(t, r));
}

// Counts of a region column, most frequent first, then by name.
std::vector<NameCount> ranked(const model::PersonTable& t,
                              const model::Column<std::uint32_t>& region, long long& with,
                              long long& without) {
    // One counter for each region number, with index 0 taking the persons without a place. A
    // number in the column may not exceed the size of the region list.
    std::vector<long long> counts(t.regions.size() + 1, 0);
    for (long long slot = 1; slot <= t.personTotal; ++slot) {
        std::uint32_t r = region[static_cast<std::size_t>(slot)];
        ++counts[r];
        ++(r == 0 ? without : with);
    }
    // Regions that fold alike count as one, under the first one's spelling.
    std::vector<NameCount> out;
    // Maps a folded name to its index in out. If "Québec" has 5 persons and a later "QUEBEC" 3,
    // the second adds to the first and one entry of 8 remains.
    std::unordered_map<std::string, std::size_t> byKey;
    for (std::size_t r = 1; r < counts.size(); ++r) {
        // A region unused in this column gets no entry, so the spelling shown is the first one
        // that occurs in the column, and births and deaths may spell a place differently.
        if (counts[r] == 0) continue;
        std::string key = regionKey(t, r);
        auto [at, fresh] = byKey.try_emplace(key, out.size());
        if (fresh)
            out.push_back({regionName(t, r), counts[r], std::move(key)});
        else
            out[at->second].count += counts[r];
    }
    std::sort(out.begin(), out.end(), [](const NameCount& a, const NameCount& b) {
        // The merged keys are unique, so places with equal counts have a fixed order.
        return a.count != b.count ? a.count > b.count : a.key < b.key;
    });
    return out;
}

}  // namespace

PlaceFigures countPlaces(const model::PersonTable& t) {
    PlaceFigures f;
    // The totals are added up through references into f, which starts them at 0.
    f.births = ranked(t, t.birthRegion, f.withBirthPlace, f.withoutBirthPlace);
    f.deaths = ranked(t, t.deathRegion, f.withDeathPlace, f.withoutDeathPlace);
    return f;
}

void showPlaces(console::Screen& screen, const model::PersonTable& t,
                const kit::RecordOpener& open) {
    PlaceFigures f = countPlaces(t);
    std::vector<kit::ScreenLine> lines;
    for (const std::string& text :
         restsOnLines(f.withBirthPlace, {{f.withoutBirthPlace, "without a birth place"}}, 68))
        lines.push_back({{2, colour::cyan, "Births: " + text}});
    for (const std::string& text :
         restsOnLines(f.withDeathPlace, {{f.withoutDeathPlace, "without a death place"}}, 68))
        lines.push_back({{2, colour::cyan, "Deaths: " + text}});
    lines.push_back({});
    // One empty entry for each heading line; sideBySide appends those of the ranked rows, which
    // are joined to lines below.
    std::vector<std::vector<kit::LineFigure>> figures(lines.size());
    std::vector<kit::ScreenLine> places =
        sideBySide(f.births, f.deaths, &figures, [&](int side, const NameCount& n) {
            const auto& region = side == 0 ? t.birthRegion : t.deathRegion;
            const std::string& name = n.name;
            // The regions that fold as this name, each folded once rather than once a person.
            std::vector<char> shownAs(t.regions.size() + 1, 0);
            // Index 0 stays unset, so a person without a place is not listed. Comparing folded
            // keys brings in the regions that were merged under this name when counting.
            for (std::size_t r = 1; r < shownAs.size(); ++r) shownAs[r] = regionKey(t, r) == n.key;
            std::vector<long long> slots;
            for (long long slot = 1; slot <= t.personTotal; ++slot)
                if (shownAs[region[static_cast<std::size_t>(slot)]]) slots.push_back(slot);
            showPersonsOf(screen, t, std::string(side == 0 ? "Born in " : "Died in ") + name, slots,
                          open);
        });
    lines.insert(lines.end(), places.begin(), places.end());
    kit::showPagedLines(screen, kit::titleOf(t), "Places of Birth and Death",
                        {sideBySideHeading("Born in", "Died in")}, lines, open, {}, figures);
}

void placeData(const model::PersonTable& t, kit::FigureOut& out) {
    reports::PlaceFigures p = reports::countPlaces(t);
    rankedNameData(out, {{"birth", &p.births}, {"death", &p.deaths}}, "event", "place");
    // These rows follow rankedNameData because it sets the columns; the rank is left empty.
    out.row({"birth", {}, "(without a place)", p.withoutBirthPlace});
    out.row({"death", {}, "(without a place)", p.withoutDeathPlace});
}

}  // namespace kintaly::reports
