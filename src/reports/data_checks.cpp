#include "reports/data_checks.hpp"

#include <algorithm>

#include "console/cell_screen.hpp"
#include "console/text_width.hpp"
#include "loader/date_reading.hpp"
#include "screen/paged_lines.hpp"
#include "screen/screen_kit.hpp"

namespace kintaly::reports {

namespace colour = kit::colour;
using Kind = loader::PersonTable::LinkKind;

namespace {

constexpr std::string_view titles[checkKinds] = {
    "Links to records that are not in the file",
    "Cross-references used for two records",
    "Death before birth",
    "Child born after the mother's death",
    "Child born over a year after the father's death",
    "Marriage after death",
    "Child born before the mother was 12",
    "Child born after the mother was 55",
    "Marriage before the age of 14",
    "Age at death above 120",
    "Persons without a name",
    "Dates the date reading does not understand",
};
constexpr std::string_view linkNames[5] = {"FAMS", "FAMC", "HUSB", "WIFE", "CHIL"};

class Checker {
  public:
    explicit Checker(const loader::PersonTable& t) : t_(t) {}

    CheckFigures run() {
        links();
        persons();
        families();
        std::stable_sort(f_.findings.begin(), f_.findings.end(),
                         [](const Finding& a, const Finding& b) { return a.kind < b.kind; });
        return std::move(f_);
    }

  private:
    void add(CheckKind kind, long long slot, long long family, std::string reason,
             long long child = 0) {
        ++f_.count[static_cast<std::size_t>(kind)];
        f_.findings.push_back({kind, slot, family, std::move(reason), child});
    }

    void links() {
        // By kind of link (FAMS, FAMC, HUSB, WIFE, CHIL), then in file order.
        std::vector<loader::PersonTable::BrokenLink> broken = t_.brokenLinks;
        std::stable_sort(broken.begin(), broken.end(),
                         [](const auto& a, const auto& b) { return a.kind < b.kind; });
        for (const auto& link : broken) {
            auto k = static_cast<std::size_t>(link.kind);
            ++f_.missingByLink[k];
            bool person = link.kind == Kind::fams || link.kind == Kind::famc;
            std::string reason =
                std::string(linkNames[k]) + " names " +
                (link.kind == Kind::fams || link.kind == Kind::famc ? "no family record"
                                                                    : "no person record");
            if (person) {
                add(CheckKind::missingRecord, link.owner, 0, reason);
            } else {
                add(CheckKind::missingRecord, 0, link.owner + 1LL, reason);
            }
        }
        for (const auto& d : t_.duplicateXrefs) {
            std::string reason = "@";
            reason += d.xref;  // whole, in UTF-8 as the reading keeps it
            reason += "@ was already used by an earlier record";
            if (d.family) {
                add(CheckKind::sharedXref, 0, d.owner + 1LL, reason);
            } else {
                add(CheckKind::sharedXref, d.owner, 0, reason);
            }
        }
        for (const auto& u : t_.unreadDates) {
            static constexpr std::string_view events[] = {"birth", "death", "burial", "marriage"};
            std::string reason = std::string(events[static_cast<std::size_t>(u.event)]) +
                                 " date \"" + std::string(t_.value(u.text)) + "\"";
            if (u.event == loader::PersonTable::DateOf::marriage) {
                add(CheckKind::unreadDate, 0, u.owner + 1LL, reason);
            } else {
                add(CheckKind::unreadDate, u.owner, 0, reason);
            }
        }
    }

    void persons() {
        for (long long slot = 1; slot <= t_.personTotal; ++slot) {
            std::optional<int> born = birthYearOf(t_, slot), died = deathYearOf(t_, slot);
            if (born && died && *died < *born)
                add(CheckKind::deathBeforeBirth, slot, 0,
                    "born " + loader::yearText(*born) + ", died " + loader::yearText(*died));
            if (born && died && *died - *born > 120)
                add(CheckKind::ageOver120, slot, 0,
                    "born " + loader::yearText(*born) + ", died " + loader::yearText(*died) + ": " +
                        std::to_string(*died - *born) + " years");
            if (nameOf(t_, slot).empty()) add(CheckKind::noName, slot, 0, "no name");
        }
    }

    void families() {
        for (std::size_t i = 0; i < t_.families.size(); ++i) {
            const loader::PersonTable::Family& f = t_.families[i];
            if (std::optional<int> married = marriageYearOf(f)) {
                for (std::uint32_t spouse : {f.husband, f.wife}) {
                    if (spouse == 0) continue;
                    std::optional<int> born = birthYearOf(t_, spouse),
                                       died = deathYearOf(t_, spouse);
                    if (died && *married > *died)
                        add(CheckKind::marriageAfterDeath, spouse, 0,
                            "married " + loader::yearText(*married) + ", died " +
                                loader::yearText(*died));
                    if (born && *married >= *born && *married - *born < 14)
                        add(CheckKind::marriageUnder14, spouse, 0,
                            "married " + loader::yearText(*married) + " aged " +
                                std::to_string(*married - *born));
                }
            }
            std::optional<int> motherBorn = f.wife ? birthYearOf(t_, f.wife) : std::nullopt;
            std::optional<int> motherDied = f.wife ? deathYearOf(t_, f.wife) : std::nullopt;
            std::optional<int> fatherDied = f.husband ? deathYearOf(t_, f.husband) : std::nullopt;
            for (std::uint32_t child : t_.childrenOf(i)) {
                std::optional<int> born = birthYearOf(t_, child);
                if (!born) continue;
                std::string who =
                    ", child " + whoIs(t_, child) + " born " + loader::yearText(*born);
                if (motherDied && *born > *motherDied)
                    add(CheckKind::childAfterMotherDied, f.wife, 0,
                        "died " + loader::yearText(*motherDied), child);
                if (fatherDied && *born > *fatherDied + 1)
                    add(CheckKind::childLongAfterFatherDied, f.husband, 0,
                        "died " + loader::yearText(*fatherDied), child);
                if (motherBorn && *born - *motherBorn < 12)
                    add(CheckKind::motherUnder12, f.wife, 0,
                        "aged " + std::to_string(*born - *motherBorn), child);
                if (motherBorn && *born - *motherBorn > 55)
                    add(CheckKind::motherOver55, f.wife, 0,
                        "aged " + std::to_string(*born - *motherBorn), child);
            }
        }
    }

    const loader::PersonTable& t_;
    CheckFigures f_;
};

// A family as the checks name it: by its number in the file and its spouses.
kit::ScreenLine familyLine(const loader::PersonTable& t, long long family) {
    const loader::PersonTable::Family& f = t.families[static_cast<std::size_t>(family - 1)];
    std::string text = "Family " + std::to_string(family) + ": ";
    int share = (console::screenColumns - 3 - static_cast<int>(text.size()) - 3) / 2;
    auto who = [&](long long slot) {
        return slot > 0 ? kit::personLabel(nameOf(t, slot), slot, share) : std::string("(none)");
    };
    return {{4, colour::lightMagenta, text + who(f.husband) + " & " + who(f.wife)}};
}

// The child a finding names: ", child" before the person and " born 1850" after.
std::string childAfter(const loader::PersonTable& t, long long child) {
    std::optional<int> born = birthYearOf(t, child);
    return born ? " born " + loader::yearText(*born) : std::string();
}

}  // namespace

std::string reasonText(const loader::PersonTable& t, const Finding& f) {
    if (f.child == 0) return f.reason;
    return f.reason + ", child " + whoIs(t, f.child) + childAfter(t, f.child);
}

std::string_view checkTitle(CheckKind kind) {
    return titles[static_cast<std::size_t>(kind)];
}

CheckFigures checkData(const loader::PersonTable& t) {
    return Checker(t).run();
}

void showDataChecks(console::Screen& screen, const loader::PersonTable& t,
                    const kit::RecordOpener& open) {
    CheckFigures c = checkData(t);
    kit::PersonLines listed;
    for (std::size_t k = 0; k < checkKinds; ++k) {
        listed.add({{2, colour::lightBlue, std::string(titles[k])},
                    {60, colour::lightGreen, rightAligned(std::to_string(c.count[k]), 8)}});
        if (k == 0) {
            std::string byLink;
            for (std::size_t l = 0; l < 5; ++l)
                byLink += (l ? ", " : "") + std::string(linkNames[l]) + " " +
                          std::to_string(c.missingByLink[l]);
            listed.add({{4, colour::cyan, byLink}});
        }
    }
    std::size_t k = checkKinds;
    for (const Finding& f : c.findings) {
        if (static_cast<std::size_t>(f.kind) != k) {
            k = static_cast<std::size_t>(f.kind);
            listed.add({});
            listed.add(
                {{2, colour::green, std::string(titles[k]) + ": " + std::to_string(c.count[k])}});
        }
        // The reason in `width` columns, a child it names cut so that its number stays.
        auto reason = [&](int width) {
            if (f.child == 0) return f.reason;
            std::string before = f.reason + ", child ", after = childAfter(t, f.child);
            int room = width - console::textWidth(before) - console::textWidth(after);
            return before + kit::personLabel(nameOf(t, f.child), f.child, room) + after;
        };
        if (f.slot > 0 && console::textWidth(reasonText(t, f)) <= 42) {
            listed.add({kit::personPiece(4, colour::lightMagenta, nameOf(t, f.slot), f.slot),
                        {38, colour::yellow, reason(42)}},
                       f.slot);
        } else if (f.slot > 0) {  // a long reason on a line of its own
            listed.add({kit::personPiece(4, colour::lightMagenta, nameOf(t, f.slot), f.slot)},
                       f.slot);
            listed.add({{8, colour::yellow, reason(console::screenColumns - 7)}});
        } else {
            const loader::PersonTable::Family& family =
                t.families[static_cast<std::size_t>(f.family - 1)];
            listed.add(familyLine(t, f.family), family.husband ? family.husband : family.wife);
            listed.add({{8, colour::yellow, f.reason}});
        }
    }
    kit::showPagedLines(screen, loader::titleOf(t), "Data Checks", {}, listed.lines, open,
                        listed.persons);
}

}  // namespace kintaly::reports
