#include "text/charset.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "model/person_table.hpp"
#include "screen_test_support.hpp"
#include "text/cp437.hpp"
#include "text/text_width.hpp"

namespace kintaly::text {
namespace {

using CharsetTest = testing::ScreenTest;

TEST(DetectCharset, MarkNulBytesHeaderOrGuess) {
    // mark is the number of bytes the byte order mark takes, and 0 when there is none. The first
    // case shows the order of the evidence: a UTF-8 mark wins over a header that says ANSEL. The
    // heads with NUL bytes are given with their length, since a plain literal would end at the
    // first NUL.
    struct Case {
        const char* name;
        std::string head;
        Charset charset;
        std::size_t mark;
    } cases[] = {
        {"UTF-8 mark",
         "\xEF\xBB\xBF"
         "0 HEAD\n1 CHAR ANSEL\n",
         Charset::utf8, 3},
        {"UTF-16 LE mark",
         std::string("\xFF\xFE"
                     "0\0",
                     4),
         Charset::utf16le, 2},
        {"UTF-16 BE mark",
         std::string("\xFE\xFF\0"
                     "0",
                     4),
         Charset::utf16be, 2},
        {"UTF-16 LE by NULs", std::string("0\0 \0H\0", 6), Charset::utf16le, 0},
        {"UTF-16 BE by NULs",
         std::string("\0"
                     "0\0 ",
                     4),
         Charset::utf16be, 0},
        {"CHAR UTF-8", "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n", Charset::utf8, 0},
        {"CHAR UNICODE in 8 bits", "0 HEAD\n1 CHAR UNICODE\n", Charset::utf8, 0},
        {"CHAR ANSEL", "0 HEAD\n1 CHAR ANSEL\n1 NAME \xC3\xA9\n", Charset::ansel, 0},
        {"CHAR ASCII", "0 HEAD\n1 CHAR ASCII\r\n", Charset::ascii, 0},
        {"CHAR ANSI", "0 HEAD\n1 CHAR ANSI\n", Charset::windows1252, 0},
        {"CHAR WINDOWS", "0 HEAD\n1 CHAR WINDOWS\n", Charset::windows1252, 0},
        {"CHAR IBMPC", "0 HEAD\n1 CHAR IBMPC\n1 NAME \xC3\xA9\n", Charset::cp437, 0},
        {"CHAR IBM-PC", "0 HEAD\n1 CHAR IBM-PC\n", Charset::cp437, 0},
        {"a CHAR line inside a person counts not", "0 HEAD\n0 @I1@ INDI\n1 CHAR ANSEL\n",
         Charset::cp437, 0},
        {"valid UTF-8 guessed", "0 HEAD\n1 NAME Ren\xC3\xA9\n", Charset::utf8, 0},
        {"a sequence cut at the end still valid", "0 HEAD\n1 NAME \xC3", Charset::utf8, 0},
        {"raw code page 437", "0 HEAD\n1 NAME Ren\x82\n", Charset::cp437, 0},
        {"plain ASCII", "0 HEAD\n1 NAME Ann\n", Charset::cp437, 0},
        {"empty", "", Charset::cp437, 0},
    };
    for (const Case& c : cases) {
        CharsetGuess g = detectCharset(c.head);
        EXPECT_EQ(g.charset, c.charset) << c.name;
        EXPECT_EQ(g.markLength, c.mark) << c.name;
    }
}

TEST(ConvertLine, LettersBecomeCodePage437OrLoseTheirAccent) {
    // out is in code page 437, so é is expected as the byte 82. A letter the page lacks falls back
    // to its base letter, and what has none becomes a question mark. A broken sequence costs only
    // its own bytes: in C3 followed by "(" the bracket is kept.
    struct Case {
        Charset charset;
        std::string in;
        std::string out;
    } cases[] = {
        {Charset::utf8, "\xC3\x98rsted", "Orsted"},  // Ø: no such letter, no accent
        {Charset::utf8, "Ren\xC3\xA9", "Ren\x82"},   // é
        {Charset::utf8,
         "M\xC3\xBCller Nu\xC3\xB1"
         "ez \xC3\x85se",
         "M\x81ller Nu\xA4"
         "ez \x8F"
         "se"},
        {Charset::utf8, "\xC3\xA6 \xC3\x9F \xC2\xA3", "\x91 \xE1 \x9C"},  // æ ß £
        {Charset::utf8, "\xC5\x82\xC5\xA1\xC5\x91", "lso"},               // ł š ő
        {Charset::utf8, "e\xCC\x81", "\x82"},                             // e + combining acute
        {Charset::utf8, "\xE2\x80\x9Cx\xE2\x80\x9D", "?x?"},              // curly quotes
        {Charset::utf8, "\xD0\x96", "?"},                                 // Cyrillic
        {Charset::utf8, "a\xC3(b", "a?(b"},                               // invalid sequence
        {Charset::utf8,
         "a\xFF"
         "b",
         "a?b"},
        {Charset::utf8, "end\xC3", "end?"},  // cut off
        {Charset::windows1252, "Ren\xE9 \x8A \x81", "Ren\x82 S ?"},
        {Charset::ansel,
         "Ren\xE2"
         "e",
         "Ren\x82"},  // the mark comes first
        {Charset::ansel, "\xA2rsted \xB1\xE8u", "Orsted l\x81"},
        {Charset::ansel, "\xE8\xE2u", "\x81"},  // a second mark is dropped
        {Charset::ascii,
         "a\xE9"
         "b",
         "a?b"},
        {Charset::cp437, "Ren\x82", "Ren\x82"},
    };
    for (const Case& c : cases) {
        std::string out;
        convertLine(c.charset, c.in, out);
        EXPECT_EQ(out, c.out) << charsetName(c.charset) << ": " << c.in;
    }
}

// Puts the low byte first and a zero after it, so "A" becomes 41 00. This is right for ASCII only.
std::string utf16le(const std::string& ascii) {
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

TEST_F(CharsetTest, AUtf16FileReadsAsTheSameFileInUtf8) {
    std::string text =
        "0 HEAD\r\n1 CHAR UNICODE\r\n0 @I1@ INDI\r\n1 NAME Ann /Lee/\r\n1 SEX F\r\n1 BIRT\r\n2 "
        "DATE 1 JAN 1900\r\n"
        "0 @I2@ INDI\r\n1 NAME Tom /Ray/\r\n0 TRLR\r\n";
    // "Ren\u00e9" and a character 0x0A0D whose bytes look like line ends.
    std::string wide = utf16le(text);
    wide += std::string("R\0e\0n\0\xE9\0\x0D\x0A\r\0\n\0", 14);
    for (std::string file : {std::string("\xFF\xFE") + wide, wide}) {
        load(file, "wide.ged");
        const model::PersonTable& t = table();
        EXPECT_EQ(t.charset, Charset::utf16le);
        EXPECT_EQ(t.personTotal, 2);
        EXPECT_EQ(t.lineCount, 11);
        EXPECT_EQ(t.givenName(1).view(), " Ann ");
        EXPECT_EQ(t.surname(2).view(), "Ray");
        EXPECT_EQ(t.shownBirthDate(1).view(), " 1 JAN 1900");
    }
}

// One UTF-8 decoder for every path: a byte that begins no character (an overlong form, a
// surrogate, a code point above U+10FFFF, a sequence cut short) is one U+FFFD, in the values
// kept, in the first versions' code page and in finding the file's set. C1 controls are
// characters (the outputs replace them).
TEST(Utf8Decoding, EveryEdgeFormDecodesAlikeInEveryPath) {
    constexpr char32_t r = 0xFFFD;
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<char32_t> points;
    } cases[] = {
        {"two bytes", "\xC3\xA9", {0xE9}},
        {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
        {"overlong 2", "\xC0\xAF", {r, r}},
        {"overlong 2 (C1 lead)", "\xC1\xBF", {r, r}},
        {"overlong 3", "\xE0\x80\xAF", {r, r, r}},
        {"overlong 4", "\xF0\x80\x80\xAF", {r, r, r, r}},
        {"high surrogate", "\xED\xA0\x80", {r, r, r}},
        {"low surrogate", "\xED\xBF\xBF", {r, r, r}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {r, r, r, r}},
        {"F5 lead", "\xF5\x80\x80\x80", {r, r, r, r}},
        {"cut short", "a\xE2\x82", {'a', r, r}},
        {"lone continuation",
         "\x80"
         "a",
         {r, 'a'}},
        {"C1 control", "\xC2\x9B", {0x9B}},
        {"the replacement itself", "\xEF\xBF\xBD", {r}},
    };
    for (const Case& c : cases) {
        std::vector<char32_t> points;
        for (std::size_t i = 0; i < c.bytes.size();) points.push_back(nextPoint(c.bytes, i));
        EXPECT_EQ(points, c.points) << c.name;
        std::string expected, scratch;
        for (char32_t p : c.points) appendUtf8(expected, p);
        EXPECT_EQ(std::string(utf8Value(Charset::utf8, c.bytes, scratch)), expected) << c.name;
        bool valid = std::find(c.points.begin(), c.points.end(), r) == c.points.end() ||
                     c.bytes == "\xEF\xBF\xBD";
        bool cutAtEnd = std::string_view(c.name) == "cut short";
        EXPECT_EQ(detectCharset("0 HEAD\n1 NAME " + c.bytes).charset == Charset::utf8,
                  valid || cutAtEnd)
            << c.name;
        // The first versions' code page takes the same characters (U+FFFD, like any character
        // code page 437 lacks, as "?").
        std::string cp437, ofExpected;
        convertLine(Charset::utf8, c.bytes, cp437);
        convertLine(Charset::utf8, expected, ofExpected);
        EXPECT_EQ(cp437, ofExpected) << c.name;
    }
}

// A lone surrogate, high or low, is U+FFFD; the letters around it stay.
TEST(Utf16Decoding, ALoneSurrogateIsTheReplacementCharacter) {
    Utf16Decoder decoder(false);
    std::vector<char> out;
    std::string in(
        "A\0\x00\xD8"
        "B\0\x00\xDC",
        8);
    EXPECT_EQ(decoder.decode(in.data(), in.size(), out), 8u);
    EXPECT_EQ(std::string(out.begin(), out.end()),
              "A\xEF\xBF\xBD"
              "B\xEF\xBF\xBD");
}

TEST_F(CharsetTest, WidthsCountCharactersNotBytes) {
    load(
        "\xEF\xBB\xBF"
        "0 HEAD\n0 @I1@ INDI\n1 NAME \xC3\x89lise \xC3\x89l\xC3\xA9onore "
        "/B\xC3\xA9ranger-Ch\xC3\xA2teauneuf/\n0 TRLR\n");
    const model::PersonTable& t = table();
    EXPECT_EQ(t.classic.fullName[1].view(), " \x90lise \x90l\x82onore /B\x82ranger-Ch\x83t");
    EXPECT_EQ(t.classic.fullName[1].view().size(), model::nameWidth);
    EXPECT_EQ(t.surname(1).view(), "B\x82ranger-Ch\x83");
}

TEST_F(CharsetTest, RealNamesFromTheSharedFiles) {
    struct Case {
        const char* file;
        long long slot;
        std::string given, surname, birthPlace;
    } cases[] = {
        {"bourbon.ged", 5, " Marie-Th\x82r\x8Ase ", "HABSBOURG", ""},
        {"bourbon.ged", 7, " Fran\x87oise ", "D'AUBIGN\x90", ""},
        {"Queen.ged", 18, " Lodve TORFINNSON ",
         "Hl\x94"
         "dvir ?o",
         ""},  // eth as d, thorn has no letter
        {"pres2020.ged", 424, " Nicholas ", "Martiau", " Saint-Martin-de-R\x82, Departeme"},
        {"ANSEL.GED", 9, "", "",
         " ABCD\x90"
         "FGHIJKLMNOPQRSTUVWXYZ"},
        {"ANSEL.GED", 3, " ", "Special Characters 0", " slash l - uppercase (L), slas"},
        {"unicode-littleendian-crlf.ged", 9, " code: 0301", "ACUTE",
         " ACEGI,KLMNO,PRSUW,YZace,giklm"},
        {"unicode-littleendian-crlf.ged", 2, " ", "greek",
         " ??\xE2????\xE9?????????\xE4??\xE8??\xEA"},
    };
    bool any = false;
    for (const Case& c : cases) {
        std::filesystem::path p = testing::sharedGedcom(c.file);
        if (p.empty()) continue;
        any = true;
        loadPath(p.string());
        const model::PersonTable& t = table();
        EXPECT_EQ(t.givenName(c.slot).view(), c.given) << c.file << " " << c.slot;
        EXPECT_EQ(t.surname(c.slot).view(), c.surname) << c.file << " " << c.slot;
        if (!c.birthPlace.empty()) {
            EXPECT_EQ(t.shownBirthPlace(c.slot).view(), c.birthPlace) << c.file;
        }
    }
    if (!any) GTEST_SKIP() << "no shared GEDCOM files beside the project";
}

}  // namespace
}  // namespace kintaly::text
