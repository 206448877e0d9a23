#include "shell/figure_data.hpp"

#include <algorithm>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "browse/family_list.hpp"
#include "browse/record_viewer.hpp"
#include "browse/search.hpp"
#include "console/number_format.hpp"
#include "console/screen_text.hpp"
#include "console/text_ops.hpp"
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

namespace kintaly::shell {

namespace {

// A stored value as data: UTF-8, without the blanks around it.
std::string text(std::string_view cp437) {
    return std::string(console::trimBlanks(console::utf8Text(cp437)));
}

// A figure as the report's picture rounds it ("###", "###.#"), so the data and the screen agree;
// without the "%" a picture puts before a number too wide for it.
FigureValue shown(std::string_view picture, double value) {
    std::string digits(console::trimBlanks(console::usingText(picture, value)));
    if (!digits.empty() && digits[0] == '%') digits.erase(0, 1);
    if (picture.find('.') != std::string_view::npos) return std::stod(digits);
    return std::stoll(digits);
}

// A count or a year: whole, and within what a long long holds (a record number can be longer).
FigureValue whole(double value) {
    bool fits = value < 9e15 && value > -9e15;
    if (fits && value == static_cast<double>(static_cast<long long>(value)))
        return static_cast<long long>(value);
    return value;
}

FigureTable figureRows(std::initializer_list<std::pair<std::string, FigureValue>> figures) {
    FigureTable table{{"figure", "value"}, {}};
    for (const auto& [name, value] : figures) table.rows.push_back({name, value});
    return table;
}

// A person's values as data: the structured reading's whole values, as the file writes them;
// the literal reading's, as it keeps them.
std::string whole(std::string_view value) {
    return std::string(console::trimBlanks(value));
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

FigureTable summaryFigures(const loader::PersonTable& t) {
    return figureRows({{"lines", t.lineCount},
                       {"persons", t.personTotal},
                       {"software", headerText(t, t.sourceSoftware)},
                       {"file_date", headerText(t, t.fileDate)},
                       {"genealogist", headerText(t, t.genealogistName)}});
}

FigureTable ageFigures(const loader::PersonTable& t) {
    reports::AgeFigures f = reports::countLifeSpans(t);
    FigureTable table = figureRows({
        {"persons", t.personTotal},
        {"males", t.maleCount},
        {"males_percent", shown("###", reports::percentOf(t.maleCount, t.personTotal))},
        {"females", t.femaleCount},
        {"females_percent", shown("###", reports::percentOf(t.femaleCount, t.personTotal))},
    });
    const char* spans[] = {"0_10",  "11_20", "21_30", "31_40", "41_50",
                           "51_60", "61_70", "71_80", "81_90", "91_up"};
    double both = 0;
    for (std::size_t k = 1; k <= 10; ++k) {
        table.rows.push_back({std::string("span_") + spans[k - 1], whole(f.spanColumn[k])});
        both += f.spanColumn[k];
    }
    if (!t.literal()) both = f.bothDatesCount;
    for (auto& [name, value] : std::initializer_list<std::pair<std::string, FigureValue>>{
             {"both_dates", whole(both)},
             {"only_birth_date", whole(f.onlyBirthCount)},
             {"only_death_date", whole(f.onlyDeathCount)},
             {"neither_date", whole(f.neitherDateCount)},
             {"average_span", shown("###.#", f.averageSpan())},
             {"longest_span", shown("###", f.longestSpan)},
             {"shortest_span", shown("###", f.shortestSpan)}})
        table.rows.push_back({name, value});
    return table;
}

FigureTable marriageFigures(const loader::PersonTable& t) {
    reports::MarriageFigures f = reports::countMarriageAges(t);
    FigureTable table = figureRows({{"marriages", whole(reports::marriageCount(t))}});
    const char* ages[] = {"0_15", "16_20", "21_25", "26_30", "31_40", "41_50", "51_60", "61_up"};
    for (auto [who, columns] :
         {std::pair{"wives", &f.wifeAgeColumn}, std::pair{"husbands", &f.husbandAgeColumn}}) {
        double sum = 0;
        for (std::size_t k = 1; k <= 8; ++k) {
            table.rows.push_back({std::string(who) + "_age_" + ages[k - 1], whole((*columns)[k])});
            sum += (*columns)[k];
        }
        table.rows.push_back({std::string(who) + "_counted", whole(sum)});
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
        table.rows.push_back({name, value});
    return table;
}

FigureTable monthFigures(const loader::PersonTable& t) {
    using reports::DateColumn;
    reports::MonthCounts births = reports::countMonths(t, DateColumn::birth);
    reports::MonthCounts marriages = reports::countMonths(t, DateColumn::marriage);
    reports::MonthCounts deaths = reports::countMonths(t, DateColumn::death);
    const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    FigureTable table{{"month", "name", "births", "marriages", "deaths"}, {}};
    for (std::size_t m = 1; m <= 12; ++m)
        table.rows.push_back({static_cast<long long>(m), names[m - 1], whole(births[m]),
                              whole(marriages[m]), whole(deaths[m])});
    return table;
}

FigureTable nameFigures(const loader::PersonTable& t) {
    FigureTable table{
        {"record", "given", "surname", "birth_date", "birth_place", "death_date", "death_place"},
        {}};
    for (long long slot = 1; slot <= t.personTotal; ++slot)
        table.rows.push_back({slot, givenOf(t, slot), surnameOf(t, slot), birthDateOf(t, slot),
                              birthPlaceOf(t, slot), deathDateOf(t, slot),
                              deathPlaceOf(t, slot)});
    return table;
}

FigureTable familyFigures(const loader::PersonTable& t) {
    FigureTable table{{"line", "wife_record", "wife", "husband_record", "husband", "marriage_date"},
                      {}};
    long long line = 0;
    for (const browse::Couple& c : browse::couplesOf(t))
        table.rows.push_back({++line, c.wife, fullName(t, c.wife), c.husband,
                              fullName(t, c.husband),
                              c.family ? whole(t.marriageDateOf(*c.family)) : text(c.date.view())});
    return table;
}

FigureTable searchFigures(const loader::PersonTable& t, int field, const std::string& wanted) {
    FigureTable table{{"record", "surname", "given", "date"}, {}};
    for (long long slot : browse::searchHits(t, field, wanted))
        table.rows.push_back({slot, surnameOf(t, slot), givenOf(t, slot),
                              field == 4   ? marriageDateOf(t, slot)
                              : field == 5 ? deathDateOf(t, slot)
                                           : birthDateOf(t, slot)});
    return table;
}

FigureTable recordFigures(const loader::PersonTable& t, long long slot) {
    auto s = static_cast<std::size_t>(slot);
    long long spouse = browse::shownSpouse(t, slot);
    bool hasSpouse = spouse > 0;
    return {{"record", "data_record", "given", "surname", "sex", "birth_date", "birth_place",
             "death_date", "death_place", "life_span", "marriage_date", "spouse_record", "spouse"},
            {{slot, whole(t.personId[s]), givenOf(t, slot), surnameOf(t, slot),
              text(t.sex[s].view()), birthDateOf(t, slot), birthPlaceOf(t, slot),
              deathDateOf(t, slot), deathPlaceOf(t, slot), whole(browse::shownLifeSpan(t, slot)),
              marriageDateOf(t, slot), hasSpouse ? spouse : 0LL,
              hasSpouse ? fullName(t, spouse) : std::string()}}};
}

// The extra statistics. Their left-out counts are rows of their own where a table has them: the
// century tables' "left out" rows name the reason in place of the sex.
FigureTable centuryFigures(const loader::PersonTable& t) {
    reports::CenturyFigures f = reports::countByCentury(t);
    FigureTable table{{"table", "century", "sex", "n", "mean", "median", "largest"}, {}};
    auto spread = [](const reports::Spread& s) -> std::vector<FigureValue> {
        if (s.n == 0) return {0LL, {}, {}, {}};
        return {s.n, shown("####.#", s.mean), shown("####.#", s.median),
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
                table.rows.push_back(std::move(r));
            }
        }
        for (auto [reason, count] : {std::pair{"no_birth_year", part->noBirthYear},
                                     std::pair{"no_later_year", part->noLaterYear},
                                     std::pair{"later_before_birth", part->laterBeforeBirth}})
            table.rows.push_back({name, "left out", reason, count, {}, {}, {}});
    }
    return table;
}

// A counted name as data: its first spelling whole where the reading keeps it.
std::string nameData(const reports::NameCount& n) {
    return n.whole.empty() ? text(n.name) : n.whole;
}

FigureTable rankedNames(
    const std::vector<std::pair<std::string, const std::vector<reports::NameCount>*>>& lists,
    std::string_view listColumn, std::string_view nameColumn) {
    FigureTable table{{std::string(listColumn), "rank", std::string(nameColumn), "persons"}, {}};
    for (const auto& [list, names] : lists)
        for (std::size_t i = 0; i < names->size(); ++i)
            table.rows.push_back(
                {list, static_cast<long long>(i + 1), nameData((*names)[i]), (*names)[i].count});
    return table;
}

FigureTable surnameFigures(const loader::PersonTable& t) {
    reports::SurnameFigures f = reports::countSurnames(t);
    FigureTable table{{"rank", "surname", "persons", "percent_of_all"}, {}};
    for (std::size_t i = 0; i < f.ranked.size(); ++i) {
        double share = t.personTotal > 0 ? 100.0 * static_cast<double>(f.ranked[i].count) /
                                               static_cast<double>(t.personTotal)
                                         : 0;
        table.rows.push_back({static_cast<long long>(i + 1), nameData(f.ranked[i]),
                              f.ranked[i].count, shown("###.#", share)});
    }
    table.rows.push_back({{}, "(without a surname)", f.noSurname, {}});
    return table;
}

FigureTable familyStatistics(const loader::PersonTable& t) {
    reports::FamilyFigures f = reports::countFamilies(t);
    FigureTable table = figureRows({{"families", f.families},
                                    {"with_children", f.withChildren},
                                    {"without_children", f.families - f.withChildren},
                                    {"children", f.children},
                                    {"mean_children", shown("####.#", f.meanChildren())},
                                    {"most_children", static_cast<long long>(f.mostChildren)}});
    for (auto [who, p] : {std::pair{"mothers", &f.mothers}, std::pair{"fathers", &f.fathers}}) {
        std::string w(who);
        for (auto& [name, value] : std::initializer_list<std::pair<std::string, FigureValue>>{
                 {w + "_n", p->ages.n},
                 {w + "_mean_age", shown("####.#", p->ages.mean)},
                 {w + "_youngest", static_cast<long long>(p->youngest)},
                 {w + "_oldest", static_cast<long long>(p->ages.largest)},
                 {w + "_left_out_no_child_birth_year", p->noChildBirthYear},
                 {w + "_left_out_no_parent", p->noParent},
                 {w + "_left_out_no_parent_birth_year", p->noParentBirthYear},
                 {w + "_left_out_child_before_parent", p->childBeforeParent}})
            table.rows.push_back({name, value});
    }
    return table;
}

FigureTable recordFiguresOf(const loader::PersonTable& t) {
    reports::RecordFigures r = reports::findRecords(t);
    FigureTable table{{"list", "rank", "record", "name", "spouse_record", "spouse", "years"}, {}};
    for (std::size_t i = 0; i < r.oldest.size(); ++i)
        table.rows.push_back({"oldest_at_death",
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
            table.rows.push_back({std::string(end) + "_" + sides[side] + "_at_first_marriage",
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
            table.rows.push_back({list, static_cast<long long>(i + 1),
                                  static_cast<long long>(f.husband), fullName(t, f.husband),
                                  static_cast<long long>(f.wife), fullName(t, f.wife),
                                  static_cast<long long>((*records)[i].years)});
        }
    }
    return table;
}

FigureTable checkFigures(const loader::PersonTable& t) {
    reports::CheckFigures c = reports::checkData(t);
    FigureTable table{{"check", "record", "family", "name", "reason"}, {}};
    for (const reports::Finding& f : c.findings)
        table.rows.push_back({std::string(reports::checkTitle(f.kind)),
                              f.slot > 0 ? FigureValue(f.slot) : FigureValue(),
                              f.family > 0 ? FigureValue(f.family) : FigureValue(),
                              f.slot > 0 ? FigureValue(fullName(t, f.slot)) : FigureValue(),
                              text(f.reason)});
    return table;
}

FigureTable placeFigures(const loader::PersonTable& t) {
    reports::PlaceFigures p = reports::countPlaces(t);
    FigureTable table = rankedNames({{"birth", &p.births}, {"death", &p.deaths}}, "event", "place");
    table.rows.push_back({"birth", {}, "(without a place)", p.withoutBirthPlace});
    table.rows.push_back({"death", {}, "(without a place)", p.withoutDeathPlace});
    return table;
}

// TSV has no quoting: a tab or line end inside a value would split it.
std::string tsvField(const FigureValue& value) {
    if (std::holds_alternative<std::monostate>(value)) return {};
    if (const auto* n = std::get_if<long long>(&value)) return std::to_string(*n);
    if (const auto* d = std::get_if<double>(&value)) return nlohmann::json(*d).dump();
    std::string s = std::get<std::string>(value);
    std::replace_if(
        s.begin(), s.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return s;
}

}  // namespace

FigureTable figuresOf(const DataRequest& request, const loader::PersonTable& t) {
    const std::string& what = request.what;
    if (what == "summary") return summaryFigures(t);
    if (what == "age") return ageFigures(t);
    if (what == "marriage") return marriageFigures(t);
    if (what == "months") return monthFigures(t);
    if (what == "names") return nameFigures(t);
    if (what == "families") return familyFigures(t);
    if (what == "search") return searchFigures(t, request.searchField, request.searchText);
    if (what == "centuries") return centuryFigures(t);
    if (what == "surnames") return surnameFigures(t);
    if (what == "givennames") {
        reports::GivenNameFigures g = reports::countGivenNames(t);
        return rankedNames({{"men", &g.men}, {"women", &g.women}}, "sex", "given_name");
    }
    if (what == "familystats") return familyStatistics(t);
    if (what == "records") return recordFiguresOf(t);
    if (what == "checks") return checkFigures(t);
    if (what == "places") return placeFigures(t);
    return recordFigures(t, request.record);
}

std::string dataText(const FigureTable& table, DataFormat format, const DataRequest& request,
                     const loader::PersonTable& t) {
    if (format == DataFormat::tsv) {
        std::string out;
        auto row = [&out](const auto& fields, auto&& field) {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (i > 0) out += '\t';
                out += field(fields[i]);
            }
            out += '\n';
        };
        row(table.columns, [](const std::string& c) { return c; });
        for (const auto& r : table.rows) row(r, tsvField);
        return out;
    }
    nlohmann::ordered_json doc;
    doc["screen"] = request.what;
    doc["file"] = t.loadedFile;
    doc["reading"] = t.literal() ? "classic" : "default";
    doc["columns"] = table.columns;
    doc["rows"] = nlohmann::ordered_json::array();
    for (const auto& r : table.rows) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        for (std::size_t i = 0; i < r.size(); ++i)
            std::visit(
                [&](const auto& v) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) {
                        object[table.columns[i]] = nullptr;
                    } else {
                        object[table.columns[i]] = v;
                    }
                },
                r[i]);
        doc["rows"].push_back(std::move(object));
    }
    // The file name comes from the command line in the system's set; a byte that is not UTF-8
    // is replaced rather than stopping the output.
    return doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace kintaly::shell
