#include "shell/figure_data.hpp"

#include <algorithm>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "browse/family_list.hpp"
#include "browse/record_viewer.hpp"
#include "browse/search.hpp"
#include "loader/person_table.hpp"
#include "reports/age_analysis.hpp"
#include "reports/century_table.hpp"
#include "reports/data_checks.hpp"
#include "reports/family_stats.hpp"
#include "reports/marriage_analysis.hpp"
#include "reports/months_analysis.hpp"
#include "reports/name_counts.hpp"
#include "reports/place_counts.hpp"
#include "reports/record_holders.hpp"
#include "text/cp437.hpp"
#include "text/number_format.hpp"
#include "text/text_ops.hpp"

namespace kintaly::shell {

namespace {

// A stored value as data: UTF-8, without the blanks around it.
std::string text(std::string_view cp437) {
    return std::string(text::trimBlanks(text::utf8Text(cp437)));
}

// A figure as the report's picture rounds it ("###", "###.#"), so the data and the screen agree;
// without the "%" a picture puts before a number too wide for it.
FigureValue shown(std::string_view picture, double value) {
    std::string digits(text::trimBlanks(text::usingText(picture, value)));
    if (!digits.empty() && digits[0] == '%') digits.erase(0, 1);
    if (picture.find('.') != std::string_view::npos) return std::stod(digits);
    return std::stoll(digits);
}

// A figure with decimals as the screens round it (text::roundedText).
FigureValue decimal(const std::string& rounded) {
    return std::stod(rounded);
}

// A count or a year: whole, and within what a long long holds (a record number can be longer).
FigureValue whole(double value) {
    bool fits = value < 9e15 && value > -9e15;
    if (fits && value == static_cast<double>(static_cast<long long>(value)))
        return static_cast<long long>(value);
    return value;
}

// "Data Record #": a number while it fits one, else (the default reading) its digits as text.
FigureValue dataRecordOf(const loader::PersonTable& t, long long slot) {
    if (t.literal()) return whole(t.dataRecord(slot));
    std::string digits = loader::dataRecordDigits(t, slot, std::string::npos);
    if (digits.size() <= 18) return std::stoll(digits);
    return digits;
}

void figureRows(FigureOut& out,
                std::initializer_list<std::pair<std::string, FigureValue>> figures) {
    out.columns({"figure", "value"});
    for (const auto& [name, value] : figures) out.row({name, value});
}

// A person's values as data: the structured reading's whole values, as the file writes them;
// the literal reading's, as it keeps them.
std::string whole(std::string_view value) {
    return std::string(text::trimBlanks(value));
}
std::string givenOf(const loader::PersonTable& t, long long slot) {
    return t.literal() ? text(t.givenName(slot).view()) : whole(t.givenValueOf(slot));
}
std::string surnameOf(const loader::PersonTable& t, long long slot) {
    return t.literal() ? text(t.surname(slot).view()) : whole(t.surnameValueOf(slot));
}
std::string birthDateOf(const loader::PersonTable& t, long long slot) {
    return t.literal() ? text(t.shownBirthDate(slot).view()) : whole(t.dateOf(t.birthDateAt, slot));
}
std::string birthPlaceOf(const loader::PersonTable& t, long long slot) {
    return t.literal() ? text(t.shownBirthPlace(slot).view())
                       : whole(t.placeOf(t.birthPlaceAt, slot));
}
std::string deathDateOf(const loader::PersonTable& t, long long slot) {
    return t.literal() ? text(t.shownDeathDate(slot).view()) : whole(t.dateOf(t.deathDateAt, slot));
}
std::string deathPlaceOf(const loader::PersonTable& t, long long slot) {
    return t.literal() ? text(t.shownDeathPlace(slot).view())
                       : whole(t.placeOf(t.deathPlaceAt, slot));
}
std::string marriageDateOf(const loader::PersonTable& t, long long slot) {
    if (t.literal()) return text(t.shownMarriageDate(slot).view());
    std::uint32_t f = t.shownFamily[static_cast<std::size_t>(slot)];
    return f == 0 ? std::string() : whole(t.marriageDateOf(t.families[f - 1]));
}

std::string fullName(const loader::PersonTable& t, long long slot) {
    std::string given = givenOf(t, slot), surname = surnameOf(t, slot);
    return given.empty() || surname.empty() ? given + surname : given + " " + surname;
}

// A header value as data.
std::string headerText(const loader::PersonTable& t, const std::string& value) {
    return t.literal() ? text(value) : whole(value);
}

void summaryFigures(const loader::PersonTable& t, FigureOut& out) {
    figureRows(out, {{"lines", t.lineCount},
                     {"persons", t.personTotal},
                     {"software", headerText(t, t.sourceSoftware)},
                     {"file_date", headerText(t, t.fileDate)},
                     {"genealogist", headerText(t, t.genealogistName)}});
    if (!t.literal()) {
        out.row({std::string("probably_living"), t.livingCount});
        out.row({std::string("kept_private"), t.keptPrivate});
    }
}

void ageFigures(const loader::PersonTable& t, FigureOut& out) {
    auto percent = [&t](long long part) -> FigureValue {
        if (t.literal()) return shown("###", reports::percentOf(part, t.personTotal));
        return std::stoll(text::roundedText(100 * part, t.personTotal, 0));
    };
    reports::AgeFigures f = reports::countLifeSpans(t);
    figureRows(out, {
                        {"persons", t.personTotal},
                        {"males", t.maleCount},
                        {"males_percent", percent(t.maleCount)},
                        {"females", t.femaleCount},
                        {"females_percent", percent(t.femaleCount)},
                    });
    const char* spans[] = {"0_10",  "11_20", "21_30", "31_40", "41_50",
                           "51_60", "61_70", "71_80", "81_90", "91_up"};
    double both = 0;
    for (std::size_t k = 1; k <= 10; ++k) {
        out.row({std::string("span_") + spans[k - 1], whole(f.spanColumn[k])});
        both += f.spanColumn[k];
    }
    if (!t.literal()) both = f.bothDatesCount;
    for (auto& [name, value] : std::initializer_list<std::pair<std::string, FigureValue>>{
             {"both_dates", whole(both)},
             {"only_birth_date", whole(f.onlyBirthCount)},
             {"only_death_date", whole(f.onlyDeathCount)},
             {"neither_date", whole(f.neitherDateCount)},
             {"average_span",
              t.literal() ? shown("###.#", f.averageSpan())
                          : decimal(text::roundedText(static_cast<long long>(f.spanSum),
                                                      static_cast<long long>(f.spanCount)))},
             {"longest_span", shown("###", f.longestSpan)},
             {"shortest_span", shown("###", f.shortestSpan)}})
        out.row({name, value});
    if (!t.literal()) {
        double inColumns = 0;
        for (std::size_t k = 1; k <= 10; ++k) inColumns += f.spanColumn[k];
        out.row({"unknown_sex", t.personTotal - t.maleCount - t.femaleCount});
        out.row({"left_out_death_before_birth", whole(f.bothDatesCount - inColumns)});
    }
}

void marriageFigures(const loader::PersonTable& t, FigureOut& out) {
    reports::MarriageFigures f = reports::countMarriageAges(t);
    figureRows(out, {{"marriages", whole(reports::marriageCount(t))}});
    const char* ages[] = {"0_15", "16_20", "21_25", "26_30", "31_40", "41_50", "51_60", "61_up"};
    for (auto [who, columns] :
         {std::pair{"wives", &f.wifeAgeColumn}, std::pair{"husbands", &f.husbandAgeColumn}}) {
        double sum = 0;
        for (std::size_t k = 1; k <= 8; ++k) {
            out.row({std::string(who) + "_age_" + ages[k - 1], whole((*columns)[k])});
            sum += (*columns)[k];
        }
        out.row({std::string(who) + "_counted", whole(sum)});
    }
    for (auto& [name, value] : std::initializer_list<std::pair<std::string, FigureValue>>{
             {"women_both_dates", whole(f.womenBothCount)},
             {"women_only_birth_date", whole(f.womenOnlyBirthCount)},
             {"women_only_marriage_date", whole(f.womenOnlyMarriageCount)},
             {"women_neither_date", whole(f.womenNeitherCount)},
             {"men_both_dates", whole(f.menBothCount)},
             {"men_only_birth_date", whole(f.menOnlyBirthCount)},
             {"men_only_marriage_date", whole(f.menOnlyMarriageCount)},
             {"men_neither_date", whole(f.menNeitherCount)}})
        out.row({name, value});
    if (!t.literal()) {
        out.row({"women_married_before_birth", whole(f.wivesBeforeBirth)});
        out.row({"men_married_before_birth", whole(f.husbandsBeforeBirth)});
    }
}

void monthFigures(const loader::PersonTable& t, FigureOut& out) {
    using reports::DateColumn;
    reports::MonthCounts births = reports::countMonths(t, DateColumn::birth);
    reports::MonthCounts marriages = reports::countMonths(t, DateColumn::marriage);
    reports::MonthCounts deaths = reports::countMonths(t, DateColumn::death);
    const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    out.columns({"month", "name", "births", "marriages", "deaths"});
    for (std::size_t m = 1; m <= 12; ++m)
        out.row({static_cast<long long>(m), names[m - 1], whole(births[m]), whole(marriages[m]),
                 whole(deaths[m])});
}

void nameFigures(const loader::PersonTable& t, FigureOut& out) {
    out.columns(
        {"record", "given", "surname", "birth_date", "birth_place", "death_date", "death_place"});
    for (long long slot = 1; slot <= t.personTotal; ++slot)
        out.row({slot, givenOf(t, slot), surnameOf(t, slot), birthDateOf(t, slot),
                 birthPlaceOf(t, slot), deathDateOf(t, slot), deathPlaceOf(t, slot)});
}

void familyFigures(const loader::PersonTable& t, FigureOut& out) {
    out.columns({"line", "wife_record", "wife", "husband_record", "husband", "marriage_date"});
    long long line = 0;
    for (const browse::Couple& c : browse::couplesOf(t))
        out.row({++line, c.wife, fullName(t, c.wife), c.husband, fullName(t, c.husband),
                 c.family ? whole(t.marriageDateOf(*c.family)) : text(c.date.view())});
}

void searchFigures(FigureOut& out, const loader::PersonTable& t, int field,
                   const std::string& wanted) {
    out.columns({"record", "surname", "given", "date"});
    for (long long slot : browse::searchHits(t, field, wanted))
        out.row({slot, surnameOf(t, slot), givenOf(t, slot),
                 field == 4   ? marriageDateOf(t, slot)
                 : field == 5 ? deathDateOf(t, slot)
                              : birthDateOf(t, slot)});
}

void recordFigures(FigureOut& out, const loader::PersonTable& t, long long slot) {
    auto s = static_cast<std::size_t>(slot);
    long long spouse = browse::shownSpouse(t, slot);
    bool hasSpouse = spouse > 0;
    out.columns({"record", "data_record", "given", "surname", "sex", "birth_date", "birth_place",
                 "death_date", "death_place", "life_span", "marriage_date", "spouse_record",
                 "spouse"});
    out.row({slot, dataRecordOf(t, slot), givenOf(t, slot), surnameOf(t, slot),
             t.literal() ? text(t.sex[s].view()) : whole(t.sexValueOf(slot)), birthDateOf(t, slot),
             birthPlaceOf(t, slot), deathDateOf(t, slot), deathPlaceOf(t, slot),
             whole(browse::shownLifeSpan(t, slot)), marriageDateOf(t, slot),
             hasSpouse ? spouse : 0LL, hasSpouse ? fullName(t, spouse) : std::string()});
}

// The extra statistics. Their left-out counts are rows of their own where a table has them: the
// century tables' "left out" rows name the reason in place of the sex.
void centuryFigures(const loader::PersonTable& t, FigureOut& out) {
    reports::CenturyFigures f = reports::countByCentury(t);
    out.columns({"table", "century", "sex", "n", "mean", "median", "largest"});
    auto spread = [](const reports::Spread& s) -> std::vector<FigureValue> {
        if (s.n == 0) return {0LL, {}, {}, {}};
        return {s.n, decimal(reports::meanText(s)), decimal(reports::medianText(s)),
                static_cast<long long>(s.largest)};
    };
    for (auto [name, part] :
         {std::pair{"life_span", &f.lifeSpan}, std::pair{"first_marriage", &f.firstMarriage}}) {
        std::vector<reports::CenturyRow> rows = part->rows;
        rows.push_back(part->whole);
        for (const reports::CenturyRow& row : rows) {
            for (auto [sex, s] : {std::pair{"men", &row.men}, std::pair{"women", &row.women},
                                  std::pair{"all", &row.all}}) {
                std::vector<FigureValue> r{name, row.label, sex};
                for (FigureValue& v : spread(*s)) r.push_back(std::move(v));
                out.row(std::move(r));
            }
        }
        for (auto [reason, count] : {std::pair{"no_birth_year", part->noBirthYear},
                                     std::pair{"no_later_year", part->noLaterYear},
                                     std::pair{"later_before_birth", part->laterBeforeBirth},
                                     std::pair{"later_after_death", part->laterAfterDeath}})
            out.row({name, "left out", reason, count, {}, {}, {}});
    }
}

// A counted name as data: its first spelling whole where the reading keeps it.
std::string nameData(const reports::NameCount& n) {
    return n.name;
}

void rankedNames(
    FigureOut& out,
    const std::vector<std::pair<std::string, const std::vector<reports::NameCount>*>>& lists,
    std::string_view listColumn, std::string_view nameColumn) {
    out.columns({std::string(listColumn), "rank", std::string(nameColumn), "persons"});
    for (const auto& [list, names] : lists)
        for (std::size_t i = 0; i < names->size(); ++i)
            out.row(
                {list, static_cast<long long>(i + 1), nameData((*names)[i]), (*names)[i].count});
}

void surnameFigures(const loader::PersonTable& t, FigureOut& out) {
    reports::SurnameFigures f = reports::countSurnames(t);
    out.columns({"rank", "surname", "persons", "percent_of_all"});
    for (std::size_t i = 0; i < f.ranked.size(); ++i) {
        out.row({static_cast<long long>(i + 1), nameData(f.ranked[i]), f.ranked[i].count,
                 decimal(text::roundedText(100 * f.ranked[i].count, t.personTotal))});
    }
    out.row({{}, "(without a surname)", f.noSurname, {}});
}

void familyStatisticsOf(const loader::PersonTable& t, FigureOut& out) {
    reports::FamilyFigures f = reports::countFamilies(t);
    figureRows(out, {{"families", f.families},
                     {"with_children", f.withChildren},
                     {"without_children", f.families - f.withChildren},
                     {"children", f.children},
                     {"mean_children", decimal(text::roundedText(f.children, f.families))},
                     {"most_children", static_cast<long long>(f.mostChildren)}});
    for (auto [who, p] : {std::pair{"mothers", &f.mothers}, std::pair{"fathers", &f.fathers}}) {
        std::string w(who);
        bool none = p->ages.n == 0;  // no mean, youngest or oldest of an empty set
        for (auto& [name, value] : std::initializer_list<std::pair<std::string, FigureValue>>{
                 {w + "_n", p->ages.n},
                 {w + "_mean_age", none ? FigureValue() : decimal(reports::meanText(p->ages))},
                 {w + "_youngest",
                  none ? FigureValue() : FigureValue(static_cast<long long>(p->youngest))},
                 {w + "_oldest",
                  none ? FigureValue() : FigureValue(static_cast<long long>(p->ages.largest))},
                 {w + "_left_out_no_child_birth_year", p->noChildBirthYear},
                 {w + "_left_out_no_parent", p->noParent},
                 {w + "_left_out_no_parent_birth_year", p->noParentBirthYear},
                 {w + "_left_out_child_before_parent", p->childBeforeParent}})
            out.row({name, value});
    }
}

void recordFiguresOf(const loader::PersonTable& t, FigureOut& out) {
    reports::RecordFigures r = reports::findRecords(t);
    out.columns({"list", "rank", "record", "name", "spouse_record", "spouse", "years"});
    for (std::size_t i = 0; i < r.oldest.size(); ++i)
        out.row({"oldest_at_death",
                 static_cast<long long>(i + 1),
                 r.oldest[i].slot,
                 fullName(t, r.oldest[i].slot),
                 {},
                 {},
                 static_cast<long long>(r.oldest[i].age)});
    const char* sides[2] = {"wife", "husband"};
    for (int side = 0; side < 2; ++side) {
        for (auto [end, p] : {std::pair{"youngest", &r.youngestAtMarriage[side]},
                              std::pair{"oldest", &r.oldestAtMarriage[side]}}) {
            if (p->slot == 0) continue;
            out.row({std::string(end) + "_" + sides[side] + "_at_first_marriage",
                     1LL,
                     p->slot,
                     fullName(t, p->slot),
                     {},
                     {},
                     static_cast<long long>(p->age)});
        }
    }
    for (auto [list, records] : {std::pair{"longest_marriage", &r.longestMarriages},
                                 std::pair{"largest_age_gap", &r.largestGaps}}) {
        for (std::size_t i = 0; i < records->size(); ++i) {
            const loader::PersonTable::Family& f = t.families[(*records)[i].family];
            out.row({list, static_cast<long long>(i + 1), static_cast<long long>(f.husband),
                     fullName(t, f.husband), static_cast<long long>(f.wife), fullName(t, f.wife),
                     static_cast<long long>((*records)[i].years)});
        }
    }
    // What each list rests on, as the screen states it: rows without a rank, the count in the
    // place of the years.
    auto restsOn = [&out](const char* list, const char* what, long long count) {
        out.row({list, {}, {}, what, {}, {}, count});
    };
    restsOn("oldest_at_death", "n", r.lifeSpans);
    restsOn("oldest_at_death", "left out: without both years (or dying first)",
            t.personTotal - r.lifeSpans);
    restsOn("wife_at_first_marriage", "n", r.marriageAges[0]);
    restsOn("wife_at_first_marriage",
            "left out: without both years (or marrying before birth or after death)",
            r.marriageAgesLeftOut[0]);
    restsOn("husband_at_first_marriage", "n", r.marriageAges[1]);
    restsOn("husband_at_first_marriage",
            "left out: without both years (or marrying before birth or after death)",
            r.marriageAgesLeftOut[1]);
    restsOn("longest_marriage", "n", r.datedMarriages);
    restsOn("longest_marriage",
            "left out: families without both spouses, the marriage year or both deaths",
            r.marriagesLeftOut);
    restsOn("largest_age_gap", "n", r.couplesWithBirths);
    restsOn("largest_age_gap", "left out: families without both spouses or both birth years",
            r.couplesLeftOut);
}

void checkFigures(const loader::PersonTable& t, FigureOut& out,
                  const reports::CheckSettings& settings, bool hideChecked) {
    reports::CheckFigures c = reports::checkData(t, reports::todayJdn(), settings);
    reports::CheckMarks marks;
    reports::readMarks(t, marks);
    out.columns({"kind", "severity", "record", "xref", "other_record", "other_xref", "family_xref",
                 "detail", "checked"});
    auto xref = [&t](long long slot) -> FigureValue {
        if (slot <= 0) return {};
        return std::string(t.value(t.personXref[static_cast<std::size_t>(slot)]));
    };
    for (const reports::Finding& f : c.findings) {
        bool checked = marks.has(reports::findingKey(t, f));
        if (checked && hideChecked) continue;
        const reports::CheckKindInfo& kind = reports::kindInfo(f.kind);
        FigureValue family;
        if (f.family > 0)
            family = std::string(t.value(t.families[static_cast<std::size_t>(f.family - 1)].xref));
        out.row({std::string(kind.code), std::string(reports::severityName(kind.severity)),
                 f.slot > 0 ? FigureValue(f.slot) : FigureValue(), xref(f.slot),
                 f.other > 0 ? FigureValue(f.other) : FigureValue(), xref(f.other), family,
                 reports::reasonText(t, f), checked});
    }
}

void placeFigures(const loader::PersonTable& t, FigureOut& out) {
    reports::PlaceFigures p = reports::countPlaces(t);
    rankedNames(out, {{"birth", &p.births}, {"death", &p.deaths}}, "event", "place");
    out.row({"birth", {}, "(without a place)", p.withoutBirthPlace});
    out.row({"death", {}, "(without a place)", p.withoutDeathPlace});
}

// TSV has no quoting: a tab or line end inside a value would split it.
std::string tsvField(const FigureValue& value) {
    if (std::holds_alternative<std::monostate>(value)) return {};
    if (const auto* n = std::get_if<long long>(&value)) return std::to_string(*n);
    if (const auto* d = std::get_if<double>(&value)) return nlohmann::json(*d).dump();
    if (const auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    std::string s = std::get<std::string>(value);
    std::replace_if(
        s.begin(), s.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return s;
}

}  // namespace

namespace figures {

void summary(const DataRequest&, const loader::PersonTable& t, FigureOut& out) {
    summaryFigures(t, out);
}
void age(const DataRequest&, const loader::PersonTable& t, FigureOut& out) {
    ageFigures(t, out);
}
void marriage(const DataRequest&, const loader::PersonTable& t, FigureOut& out) {
    marriageFigures(t, out);
}
void months(const DataRequest&, const loader::PersonTable& t, FigureOut& out) {
    monthFigures(t, out);
}
void names(const DataRequest&, const loader::PersonTable& t, FigureOut& out) {
    nameFigures(t, out);
}
void families(const DataRequest&, const loader::PersonTable& t, FigureOut& out) {
    familyFigures(t, out);
}
void record(const DataRequest& request, const loader::PersonTable& t, FigureOut& out) {
    recordFigures(out, t, request.record);
}
void search(const DataRequest& request, const loader::PersonTable& t, FigureOut& out) {
    searchFigures(out, t, request.searchField, request.searchText);
}
void centuries(const DataRequest&, const loader::PersonTable& t, FigureOut& out) {
    centuryFigures(t, out);
}
void surnames(const DataRequest&, const loader::PersonTable& t, FigureOut& out) {
    surnameFigures(t, out);
}
void givenNames(const DataRequest&, const loader::PersonTable& t, FigureOut& out) {
    reports::GivenNameFigures g = reports::countGivenNames(t);
    rankedNames(out, {{"men", &g.men}, {"women", &g.women}}, "sex", "given_name");
    out.row({"men", {}, "(with a given name)", g.menNamed});
    out.row({"men", {}, "(without a given name)", g.menUnnamed});
    out.row({"women", {}, "(with a given name)", g.womenNamed});
    out.row({"women", {}, "(without a given name)", g.womenUnnamed});
    out.row({"unknown_sex", {}, "(in neither list)", g.unknownSex});
}
void familyStatistics(const DataRequest&, const loader::PersonTable& t, FigureOut& out) {
    familyStatisticsOf(t, out);
}
void records(const DataRequest&, const loader::PersonTable& t, FigureOut& out) {
    recordFiguresOf(t, out);
}
void checks(const DataRequest& request, const loader::PersonTable& t, FigureOut& out) {
    checkFigures(t, out, request.checkSettings ? *request.checkSettings : reports::CheckSettings{},
                 request.hideChecked);
}
void checkKinds(const DataRequest& request, const loader::PersonTable& t, FigureOut& out) {
    reports::CheckSettings defaults;
    const reports::CheckSettings& settings =
        request.checkSettings ? *request.checkSettings : defaults;
    reports::CheckMarks marks;
    reports::readMarks(t, marks);
    out.columns({"kind", "severity", "setting", "value", "count", "checked"});
    for (const reports::KindFigures& k : reports::kindFigures(t, settings, marks)) {
        const reports::CheckKindInfo& info = reports::kindInfo(k.kind);
        FigureValue value;
        if (k.setting == "off") {
            value = std::string("off");
        } else if (!k.setting.empty()) {
            value = std::stoll(k.setting);
        }
        out.row({std::string(info.code), std::string(reports::severityName(info.severity)),
                 k.setting.empty() ? FigureValue() : FigureValue(std::string(info.code)), value,
                 k.count, k.checked});
    }
    out.row({std::string("about-years"),
             {},
             std::string("about-years"),
             static_cast<long long>(settings.aboutYears),
             {},
             {}});
}
void places(const DataRequest&, const loader::PersonTable& t, FigureOut& out) {
    placeFigures(t, out);
}

}  // namespace figures

namespace {

// JSON text as the library writes it, each line moved right by `indent` blanks.
std::string indented(const nlohmann::ordered_json& value, int indent) {
    std::string text = value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::string out(static_cast<std::size_t>(indent), ' ');
    for (char c : text) {
        out += c;
        if (c == '\n') out.append(static_cast<std::size_t>(indent), ' ');
    }
    return out;
}

}  // namespace

DataWriter::DataWriter(std::FILE* out, DataFormat format, const DataRequest& request,
                       const loader::PersonTable& t)
    : out_(out),
      format_(format),
      screen_(request.what),
      file_(t.loadedFile),
      reading_(t.literal() ? "classic" : "default") {}

FigureOut DataWriter::sink() {
    return {[this](std::vector<std::string> columns) { begin(std::move(columns)); },
            [this](const std::vector<FigureValue>& row) { write(row); }};
}

void DataWriter::begin(std::vector<std::string> columns) {
    columns_ = std::move(columns);
    if (format_ == DataFormat::tsv) {
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (i > 0) buffer_ += '\t';
            buffer_ += columns_[i];
        }
        buffer_ += '\n';
        return;
    }
    // The document up to its rows, written as the library writes a whole document: the file
    // name comes from the command line in the system's set, and a byte that is not UTF-8 is
    // replaced rather than stopping the output.
    nlohmann::ordered_json header;
    header["screen"] = screen_;
    header["file"] = file_;
    header["reading"] = reading_;
    header["columns"] = columns_;
    std::string head = header.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    head.erase(head.size() - 2);  // "\n}"
    buffer_ += head + ",\n  \"rows\": [";
}

void DataWriter::write(const std::vector<FigureValue>& row) {
    if (format_ == DataFormat::tsv) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) buffer_ += '\t';
            buffer_ += tsvField(row[i]);
        }
        buffer_ += '\n';
    } else {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        for (std::size_t i = 0; i < row.size() && i < columns_.size(); ++i)
            std::visit(
                [&](const auto& v) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) {
                        object[columns_[i]] = nullptr;
                    } else {
                        object[columns_[i]] = v;
                    }
                },
                row[i]);
        buffer_ += rows_++ == 0 ? "\n" : ",\n";
        buffer_ += indented(object, 4);
    }
    if (buffer_.size() >= flushBytes) flush();
}

void DataWriter::finish() {
    if (format_ == DataFormat::json) buffer_ += rows_ == 0 ? "]\n}\n" : "\n  ]\n}\n";
    flush();
}

void DataWriter::flush() {
    if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size())
        throw DataWriteFailed{errno};
    buffer_.clear();
}

}  // namespace kintaly::shell
