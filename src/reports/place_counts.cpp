#include "reports/place_counts.hpp"

#include <algorithm>
#include <unordered_map>

#include "console/cell_screen.hpp"
#include "reports/life_events.hpp"
#include "screen/paged_lines.hpp"

namespace kintaly::reports {

namespace colour = kit::colour;

namespace {

// Counts of a region column, most frequent first, then by name.
std::vector<NameCount> ranked(const loader::PersonTable& t,
                              const loader::Column<std::uint32_t>& region, long long& with,
                              long long& without) {
    std::vector<long long> counts(t.regions.size() + 1, 0);
    for (long long slot = 1; slot <= t.personTotal; ++slot) {
        std::uint32_t r = region[static_cast<std::size_t>(slot)];
        ++counts[r];
        ++(r == 0 ? without : with);
    }
    // Regions written alike on the screen count as one, under the first one's whole spelling.
    std::vector<NameCount> out;
    std::unordered_map<std::string, std::size_t> byShown;
    for (std::size_t r = 1; r < counts.size(); ++r) {
        if (counts[r] == 0) continue;
        std::string shown = t.screenText(t.regions[r - 1]);
        auto [at, fresh] = byShown.try_emplace(shown, out.size());
        if (fresh)
            out.push_back({std::move(shown), counts[r], t.regions[r - 1]});
        else
            out[at->second].count += counts[r];
    }
    std::sort(out.begin(), out.end(), [](const NameCount& a, const NameCount& b) {
        return a.count != b.count ? a.count > b.count : a.name < b.name;
    });
    return out;
}

}  // namespace

PlaceFigures countPlaces(const loader::PersonTable& t) {
    PlaceFigures f;
    f.births = ranked(t, t.birthRegion, f.withBirthPlace, f.withoutBirthPlace);
    f.deaths = ranked(t, t.deathRegion, f.withDeathPlace, f.withoutDeathPlace);
    return f;
}

void showPlaces(console::Screen& screen, const loader::PersonTable& t,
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
    std::vector<std::vector<kit::LineFigure>> figures(lines.size());
    std::vector<kit::ScreenLine> places =
        sideBySide(f.births, f.deaths, &figures, [&](int side, const std::string& name) {
            const auto& region = side == 0 ? t.birthRegion : t.deathRegion;
            // The regions shown as this name, each converted once rather than once a person.
            std::vector<char> shownAs(t.regions.size() + 1, 0);
            for (std::size_t r = 1; r < shownAs.size(); ++r)
                shownAs[r] = t.screenText(t.regions[r - 1]) == name;
            std::vector<long long> slots;
            for (long long slot = 1; slot <= t.personTotal; ++slot)
                if (shownAs[region[static_cast<std::size_t>(slot)]]) slots.push_back(slot);
            showPersonsOf(screen, t, std::string(side == 0 ? "Born in " : "Died in ") + name, slots,
                          open);
        });
    lines.insert(lines.end(), places.begin(), places.end());
    kit::showPagedLines(screen, loader::titleOf(t), "Places of Birth and Death",
                        {sideBySideHeading("Born in", "Died in")}, lines, open, {}, figures);
}

}  // namespace kintaly::reports
