// The reports' figures over the public sample files, in both readings. The default reading's
// figures were counted from the files with a separate script (levels, first BIRT/CHR/BAPM and
// DEAT dates, family records); the classic ones are what the literal rules give.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "model/person_table.hpp"
#include "reports/age_analysis.hpp"
#include "reports/check_data.hpp"
#include "reports/check_rules.hpp"
#include "reports/check_screen.hpp"
#include "reports/family_stats.hpp"
#include "reports/marriage_analysis.hpp"
#include "reports/months_analysis.hpp"
#include "reports/name_counts.hpp"
#include "reports/record_holders.hpp"
#include "screen_test_support.hpp"
#include "zip_writer.hpp"

namespace kintaly::reports {
namespace {

struct Figures {
    long long persons, men, women;
    double both, averageTimesTen, longest;
    double marriages, womenBoth, menBoth;
    double birthMonths, marriageMonths, deathMonths;
    bool operator==(const Figures&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Figures& f) {
    return o << "{" << f.persons << ", " << f.men << ", " << f.women << ", " << f.both << ", "
             << f.averageTimesTen << ", " << f.longest << ", " << f.marriages << ", " << f.womenBoth
             << ", " << f.menBoth << ", " << f.birthMonths << ", " << f.marriageMonths << ", "
             << f.deathMonths << "}";
}

double total(const MonthCounts& m) {
    double sum = 0;
    for (int k = 1; k <= 12; ++k) sum += m[static_cast<std::size_t>(k)];
    return sum;
}

class SharedFilesTest : public testing::ScreenTest {
  protected:
    Figures figuresOf(const std::filesystem::path& file, loader::Reading reading) {
        session_.reading = reading;
        loadPath(file.string());
        const model::PersonTable& t = table();
        bool classic = reading == loader::Reading::literal;
        AgeFigures a = classic ? countClassicLifeSpans(t) : countLifeSpans(t);
        MarriageFigures m = classic ? countClassicMarriageAges(t) : countMarriageAges(t);
        auto months = classic ? countClassicMonths : countMonths;
        double columns = 0;
        for (int k = 1; k <= 10; ++k) columns += a.spanColumn[static_cast<std::size_t>(k)];
        return {t.personTotal,
                t.maleCount,
                t.femaleCount,
                classic ? columns : a.bothDatesCount,
                std::round(a.averageSpan() * 10),
                a.longestSpan,
                classic ? static_cast<double>(t.familyLinkCount)
                        : static_cast<double>(t.families.size()),
                m.womenBothCount,
                m.menBothCount,
                total(months(t, DateColumn::birth)),
                total(months(t, DateColumn::marriage)),
                total(months(t, DateColumn::death))};
    }
};

TEST_F(SharedFilesTest, ReportFiguresInBothReadings) {
    using loader::Reading;
    struct Case {
        const char* file;
        Reading reading;
        Figures figures;
    } cases[] = {
        // royal92.ged: 3010 persons, 1686 men, 1311 women, 1422 families, mean span 50.8 in
        // completed years (50.9 by the difference of the years).
        {"royal92.ged",
         Reading::structured,
         {3010, 1686, 1311, 1286, 508, 99, 1422, 484, 503, 493, 251, 490}},
        // bourbon.ged: longest span 83 (84 by the years); the two French Republican death dates
        // (Louis XVI and
        // Marie Antoinette, 1793) take part in the mean of 42.7 completed years.
        {"bourbon.ged", Reading::structured, {303, 158, 121, 89, 427, 83, 139, 24, 21, 47, 18, 64}},
        {"pres2020.ged",
         Reading::structured,
         {2322, 1196, 1126, 1102, 601, 109, 1115, 340, 374, 751, 319, 727}},
        // Queen.ged: the biblical ages (Methuselah's 969 years and the like) are left out as
        // the checks call them impossible: mean 55.5, longest 135 (a BEF death date).
        {"Queen.ged",
         Reading::structured,
         {4683, 2797, 1886, 1918, 555, 135, 2863, 100, 114, 124, 57, 324}},
        {"minimal70.ged", Reading::structured, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // The literal rules, whose wrong figures on such files led to the default reading:
        // bourbon's mean of 569.9 and longest "%1200", royal92's 2560 marriages.
        {"royal92.ged",
         Reading::literal,
         {3010, 1686, 1311, 1270, 509, 99, 2560, 632, 661, 494, 420, 490}},
        {"bourbon.ged",
         Reading::literal,
         {303, 158, 121, 84, 5699, 1200, 239, 74, 61, 196, 102, 137}},
        {"pres2020.ged",
         Reading::literal,
         {2322, 1196, 1126, 972, 590, 103, 2167, 580, 511, 656, 567, 716}},
        {"Queen.ged",
         Reading::literal,
         {4683, 2797, 1886, 1849, 593, 1451, 4871, 169, 190, 123, 95, 324}},
    };
    for (const Case& c : cases) {
        std::filesystem::path file = testing::sharedGedcom(c.file);
        if (file.empty()) GTEST_SKIP() << "the shared sample files are not beside the project";
        EXPECT_EQ(figuresOf(file, c.reading), c.figures)
            << c.file << (c.reading == Reading::literal ? " --classic" : "");
    }
}

// A GEDZIP of a shared file (its gedcom.ged beside a media file) gives the file's figures and
// findings; the UTF-16 file too, whose set is found from the inflated bytes.
TEST_F(SharedFilesTest, AGedzipGivesTheFiguresOfItsFile) {
    for (const char* name : {"royal92.ged", "bourbon.ged", "unicode-littleendian-crlf.ged"}) {
        std::filesystem::path file = testing::sharedGedcom(name);
        if (file.empty()) GTEST_SKIP() << "the shared sample files are not beside the project";
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_TRUE(
            testing::writeZip("tree.gdz", {{"media/a.jpg", "\xff\xd8"}, {"gedcom.ged", bytes}}));
        Figures plain = figuresOf(file, loader::Reading::structured);
        auto counts = checkData(table(), 2461400).count;
        EXPECT_EQ(figuresOf(folder() / "tree.gdz", loader::Reading::structured), plain) << name;
        EXPECT_EQ(checkData(table(), 2461400).count, counts) << name;
        EXPECT_EQ(table().personTotal, plain.persons);
    }
}

// The checks run in parts side by side find what they find on one thread, in the same order.
TEST_F(SharedFilesTest, ChecksOnSeveralThreadsFindWhatOneFinds) {
    session_.reading = loader::Reading::structured;
    auto key = [](const Finding& f) {
        return std::tuple(f.kind, f.slot, f.family, f.reason, f.other);
    };
    for (const char* name : {"royal92.ged", "Queen.ged", "bourbon.ged", "TGC551.ged"}) {
        std::filesystem::path path = testing::sharedGedcom(name);
        if (path.empty()) GTEST_SKIP() << "the shared sample files are not beside the project";
        loadPath(path.string());
        CheckSettings settings;
        CheckFigures one = checkData(table(), 2461398, settings);
        settings.threads = 5;
        CheckFigures many = checkData(table(), 2461398, settings);
        EXPECT_EQ(many.count, one.count) << name;
        EXPECT_EQ(many.missingByLink, one.missingByLink) << name;
        ASSERT_EQ(many.findings.size(), one.findings.size()) << name;
        for (std::size_t i = 0; i < one.findings.size(); ++i)
            ASSERT_EQ(key(many.findings[i]), key(one.findings[i])) << name << " finding " << i;
    }
}

// The extra statistics against what the files hold, counted with a few lines of script: persons,
// family records and distinct surnames (case and accents folded, blanks and tabs trimmed); the
// links that name no record of their kind, by kind; royal92's oldest at death (death or burial
// year less the first BIRT, CHR or BAPM year) and largest family (CHIL lines).
TEST_F(SharedFilesTest, ExtraStatisticsAgainstTheFiles) {
    session_.reading = loader::Reading::structured;
    struct Case {
        const char* file;
        long long persons, families, surnames;
        std::array<long long, 5> missing;  // FAMS, FAMC, HUSB, WIFE, CHIL
    } cases[] = {
        {"royal92.ged", 3010, 1422, 421, {0, 0, 0, 0, 0}},
        {"Queen.ged", 4683, 2863, 1023, {124, 1, 0, 0, 497}},
        {"pres2020.ged", 2322, 1115, 873, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::filesystem::path path = testing::sharedGedcom(c.file);
        if (path.empty()) continue;
        loadPath(path.string());
        EXPECT_EQ(table().personTotal, c.persons) << c.file;
        EXPECT_EQ(countFamilies(table()).families, c.families) << c.file;
        EXPECT_EQ(static_cast<long long>(countSurnames(table()).ranked.size()), c.surnames)
            << c.file;
        CheckFigures checks = checkData(table(), 2461398);  // 23 Dec 2026
        EXPECT_EQ(checks.missingByLink, c.missing) << c.file;
        if (std::string(c.file) == "royal92.ged") {
            // F540 (David_II, born 1329, married 1328) and F1344 (Anne, born 1512, married 1480);
            // @I2948@ died before being born.
            auto of = [&](CheckKind k) {
                std::vector<std::string> xrefs;
                for (const Finding& f : checks.findings)
                    if (f.kind == k)
                        xrefs.emplace_back(
                            table().value(table().personXref[static_cast<std::size_t>(f.slot)]));
                return xrefs;
            };
            EXPECT_EQ(of(CheckKind::marriageBeforeBirth).size(), 2u);
            EXPECT_EQ(of(CheckKind::deathBeforeBirth), std::vector<std::string>{"I2948"});
            RecordFigures r = findRecords(table());
            ASSERT_FALSE(r.oldest.empty());
            EXPECT_EQ(r.oldest[0].slot, 161);  // @I161@, 1872-1971
            EXPECT_EQ(r.oldest[0].age, 99);
            FamilyFigures f = countFamilies(table());
            EXPECT_EQ(f.mostChildren, 15);  // @F39@, George III and Charlotte
            EXPECT_EQ(table().families[f.largest[0]].husband, 130u);
        }
    }
}

}  // namespace
}  // namespace kintaly::reports
