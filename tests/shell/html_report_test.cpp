// The report in one HTML file: its charts' geometry, its sections against the data output of
// the same screens, nothing fetched, and the private kept private.
#include "shell/html_report.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "print_test_support.hpp"
#include "text/file_names.hpp"
#include "text/text_ops.hpp"

namespace kintaly::shell {
namespace {

using HtmlReportTest = PrintModeTest;

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Bars as long as their value against the largest (380 units), one a series in each group,
// the value written after each.
TEST(ReportCharts, BarsAreAsLongAsTheirFigures) {
    struct Case {
        BarChart chart;
        std::vector<std::string> widths;
    } cases[] = {
        {{"one", {"a", "b", "c"}, {"persons"}, {{10}, {5}, {0}}}, {"380", "190", "0"}},
        {{"two", {"0-15", "16-20"}, {"wives", "husbands"}, {{3, 1}, {4, 2}}},
         {"285", "95", "380", "190"}},
        {{"none", {}, {"persons"}, {}}, {}},
    };
    for (const Case& c : cases) {
        std::string svg = chartSvg(c.chart);
        std::regex bar(R"re(<rect class="bar s\d" x="170" y="\d+" width="([0-9.]+)")re");
        std::vector<std::string> widths;
        for (std::sregex_iterator it(svg.begin(), svg.end(), bar), end; it != end; ++it)
            widths.push_back((*it)[1]);
        EXPECT_EQ(widths, c.widths) << c.chart.title;
        EXPECT_EQ(svg.find("http"), std::string::npos);
    }
}

// Every section in the order of the menus, listed in the contents; each chart with as many bars
// as its groups and series; each table's rows the data output's (the first 100); no reference
// to anything outside the file and no script.
TEST_F(HtmlReportTest, EverySectionHoldsTheFiguresOfItsScreen) {
    std::string page = print({"report", sample(), "--format", "html"}).out;
    ASSERT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    for (const char* no : {"http", "<script", "src=", "url(", "@import"})
        EXPECT_EQ(page.find(no), std::string::npos) << no;
    std::size_t last = 0;
    for (const char* id :
         {"summary", "age", "marriage", "months", "families", "names", "centuries", "surnames",
          "givennames", "familystats", "records", "checkkinds", "checks", "places"}) {
        std::size_t at = page.find("<section id=\"" + std::string(id) + "\"");
        ASSERT_NE(at, std::string::npos) << id;
        EXPECT_GT(at, last) << id;
        last = at;
        EXPECT_NE(page.find("<a href=\"#" + std::string(id) + "\">"), std::string::npos) << id;
    }
    // The months: twelve groups of births, marriages and deaths.
    std::size_t months = page.find("<section id=\"months\"");
    std::string monthsPart = page.substr(months, page.find("</section>", months) - months);
    EXPECT_EQ(count(monthsPart, "<rect class=\"bar"), 36u);
    // The surnames' table: the rows of --print surnames --format tsv, cell by cell.
    std::string tsv = print({"surnames", sample(), "--format", "tsv"}).out;
    std::size_t surnames = page.find("<section id=\"surnames\"");
    std::string part = page.substr(surnames, page.find("</section>", surnames) - surnames);
    std::size_t rows = 0;
    for (std::size_t line = tsv.find('\n') + 1; line < tsv.size() && rows < reportRows; ++rows) {
        std::size_t end = tsv.find('\n', line);
        std::string row = tsv.substr(line, end - line), cells;
        for (std::size_t at = 0; at <= row.size();) {
            std::size_t tab = std::min(row.find('\t', at), row.size());
            cells += row.substr(at, tab - at) + "|";
            at = tab + 1;
        }
        std::string shown;  // the same row as the page writes it
        std::size_t tr = part.find("<tr><td", 0);
        for (std::size_t k = 0; k < rows; ++k) tr = part.find("<tr><td", tr + 1);
        std::string html = part.substr(tr, part.find("</tr>", tr) - tr);
        std::regex cell(R"re(<td[^>]*>([^<]*)</td>)re");
        for (std::sregex_iterator it(html.begin(), html.end(), cell), e; it != e; ++it)
            shown += (*it)[1].str() + "|";
        EXPECT_EQ(shown, cells) << rows;
        line = end + 1;
    }
    EXPECT_GT(rows, 5u);
}

// Under --private the page names a private person Living, as every screen does, and gives no
// date of theirs; the page says that it keeps them private.
// The tables are made side by side; the page is the same on one thread as on many.
TEST_F(HtmlReportTest, OneThreadAndManyMakeTheSamePage) {
    std::filesystem::path royal = testing::sharedGedcom("royal92.ged");
    for (const std::string& file : {sample(), royal.string()}) {
        if (file.empty()) continue;
        threads = "1";
        std::string alone = print({"report", file, "--format", "html"}).out;
        threads = "6";
        EXPECT_EQ(print({"report", file, "--format", "html"}).out, alone) << file;
        EXPECT_NE(alone.find("<section id=\"checks\""), std::string::npos);
    }
}

TEST_F(HtmlReportTest, ThePrivateStayPrivate) {
    writeFile("kin.ged",
              "0 HEAD\n0 @I1@ INDI\n1 NAME Bartholomew /Lee/\n1 SEX M\n1 BIRT\n"
              "2 DATE 1850\n1 DEAT\n2 DATE 1920\n1 FAMS @F1@\n0 @I2@ INDI\n1 NAME "
              "Annabel /Lee/\n1 SEX F\n1 BIRT\n2 DATE 12 MAR 1990\n1 FAMC @F1@\n"
              "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n0 TRLR\n");
    std::string page = print({"report", "kin.ged", "--format", "html", "--private"}).out;
    EXPECT_EQ(page.find("Annabel"), std::string::npos);
    EXPECT_EQ(page.find("1990"), std::string::npos);
    EXPECT_NE(page.find("Living"), std::string::npos);
    EXPECT_NE(page.find("Bartholomew"), std::string::npos);
    EXPECT_NE(page.find("kept private"), std::string::npos);
}

// The fan is of the person with the deepest ancestry: an arc for each ancestor found (the
// person in the middle), a row of its table each, empty places pale; a person met at two
// places is marked =1 at both.
TEST_F(HtmlReportTest, TheFanHasAnArcForEachAncestor) {
    writeFile("fan.ged",
              "0 HEAD\n0 @I1@ INDI\n1 NAME Ann /Lee/\n1 FAMC @F1@\n"
              "0 @I2@ INDI\n1 NAME Tom /Lee/\n1 FAMS @F1@\n1 FAMC @F2@\n"
              "0 @I3@ INDI\n1 NAME Eve /Ray/\n1 FAMS @F1@\n"
              "0 @I4@ INDI\n1 NAME Sam /Lee/\n1 FAMS @F2@\n1 FAMC @F3@\n"
              "0 @I5@ INDI\n1 NAME Joy /Fox/\n1 FAMS @F2@\n1 FAMC @F3@\n"
              "0 @I6@ INDI\n1 NAME Old /Lee/\n1 FAMS @F3@\n"
              "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 CHIL @I1@\n"
              "0 @F2@ FAM\n1 HUSB @I4@\n1 WIFE @I5@\n1 CHIL @I2@\n"
              "0 @F3@ FAM\n1 HUSB @I6@\n1 CHIL @I4@\n1 CHIL @I5@\n0 TRLR\n");
    std::string page = print({"report", "fan.ged", "--format", "html"}).out;
    std::size_t at = page.find("<section id=\"fan\"");
    ASSERT_NE(at, std::string::npos);
    std::string fan = page.substr(at, page.find("</section>", at) - at);
    EXPECT_NE(fan.find("ancestors of Ann Lee"), std::string::npos);
    // Ann, Tom, Eve, Sam, Joy, and Old twice (Sam's and Joy's father).
    EXPECT_EQ(count(fan, "class=\"arc person"), 7u);
    EXPECT_EQ(count(fan, "<tr><td"), 7u);
    EXPECT_EQ(count(fan, "class=\"arc person again\""), 2u);
    EXPECT_EQ(count(fan, " =1</tspan>"), 2u);
    EXPECT_GT(count(fan, "class=\"arc empty\""), 0u);
    // report=N centres it on person N: Tom, his parents, and Old twice.
    page = print({"report=2", "fan.ged", "--format", "html"}).out;
    at = page.find("<section id=\"fan\"");
    fan = page.substr(at, page.find("</section>", at) - at);
    EXPECT_NE(fan.find("ancestors of Tom Lee:"), std::string::npos);
    EXPECT_EQ(count(fan, "class=\"arc person"), 5u);
    EXPECT_EQ(print({"report=7", "fan.ged", "--format", "html"}).err,
              "kintaly: record 7 is not in fan.ged, which holds 6 persons\n");
}

// The report is HTML only, and HTML is the report's only.
TEST_F(HtmlReportTest, TheReportIsWrittenAsHtmlOnly) {
    EXPECT_EQ(print({"report", sample()}).err,
              "kintaly: report is written as one HTML file: --format html\n");
    EXPECT_EQ(print({"names", sample(), "--format", "html"}).err,
              "kintaly: --format html is for the report only\n");
}

// W in the extra menu writes the page beside the tree as NAME.html, and says where; a tree
// whose folder takes no new file (/proc/self/fd: root cannot write there either) has its page
// under the state folder, named by the tree's whole path.
using ReportPageTest = testing::StructuredTest;

TEST_F(ReportPageTest, WWritesThePageBesideTheTreeOrUnderTheStateFolder) {
    std::string gedcom =
        "0 HEAD\n0 @I1@ INDI\n1 NAME Ann /Lee/\n1 SEX F\n1 BIRT\n2 DATE 1900\n0 TRLR\n";
    writeFile("tree.ged", gedcom);
    loadPath((folder() / "tree.ged").string());
    session().checkMarks.stateFolder = (folder() / "state" / "kintaly").string();
    press("q");
    ASSERT_TRUE(run(writeReportPage));
    std::string said = rowOf(waits()[0], 8) + rowOf(waits()[0], 9);
    EXPECT_NE(said.find("The report is written to"), std::string::npos) << said;
    std::ifstream page(folder() / "tree.html");
    std::string html((std::istreambuf_iterator<char>(page)), {});
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("Ann"), std::string::npos);

    int fd = ::open((folder() / "tree.ged").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::string tree = "/proc/self/fd/" + std::to_string(fd);
    loadPath(tree);
    session().checkMarks.stateFolder = (folder() / "state" / "kintaly").string();
    resetKeys();
    press("q");
    ASSERT_TRUE(run(writeReportPage));
    std::string kept = session().checkMarks.stateFolder + "/" + text::keptFileName(tree, ".html");
    EXPECT_TRUE(std::filesystem::exists(kept)) << kept;
    ::close(fd);
}

}  // namespace
}  // namespace kintaly::shell
