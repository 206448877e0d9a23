/*
 * Takes one input through the character sets, the line readers, the date grammar, the load and the
 * reports' counting, without a screen. The conversions and the date reader get the bytes directly;
 * the rest read them from a file in /tmp, which has to be closed before the first reader opens it.
 * Where two ways should give one result they are compared, and a difference ends the process
 * through __builtin_trap. Most other results are dropped, since those calls only have to come
 * back.
 */
#include "fuzz/fuzz_entry.hpp"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "browse/record_family.hpp"
#include "browse/timeline_view.hpp"
#include "console/keyboard.hpp"
#include "loader/gedcom_line.hpp"
#include "loader/record_scanner.hpp"
#include "loader/structured_scanner.hpp"
#include "model/date_reading.hpp"
#include "model/kinship.hpp"
#include "model/living.hpp"
#include "model/person_table.hpp"
#include "model/spouse_index.hpp"
#include "reports/age_analysis.hpp"
#include "reports/century_table.hpp"
#include "reports/check_data.hpp"
#include "reports/check_rules.hpp"
#include "reports/check_screen.hpp"
#include "reports/family_stats.hpp"
#include "reports/marriage_analysis.hpp"
#include "reports/months_analysis.hpp"
#include "reports/name_counts.hpp"
#include "reports/place_counts.hpp"
#include "reports/record_holders.hpp"
#include "shell/main_flow.hpp"
#include "shell/program.hpp"
#include "text/basic_error.hpp"
#include "text/charset.hpp"
#include "table_difference.hpp"
#include "text/text_file.hpp"

namespace kintaly::testing {

namespace {

// The process id keeps fuzzers running side by side off each other's file; within one process each
// input overwrites the last.
const std::string& inputPath() {
    static const std::string path = "/tmp/kintaly-fuzz-" + std::to_string(getpid()) + ".ged";
    return path;
}

// The load's one pass over blocks of lines gives the table that the scan gives when it is handed
// the same file one line at a time.
void sameAsLineByLine(const model::PersonTable& t, const std::string& path) {
    model::PersonTable byLine;
    text::InputFile in;
    text::openInput(in, path);
    byLine.clear();
    // The lines go in unconverted, so the character set is put into the table after clear and
    // before the first of them.
    byLine.charset = text::inputCharset(in);
    {
        loader::StructuredScan scan(byLine);
        while (!text::atEnd(in)) scan.line(text::readLine(in, false), {});
        scan.finish();
    }
    byLine.personTotal = byLine.personCount;
    // The totals are compared first, because the loop below runs to the total of t and asks both
    // tables for those records.
    if (byLine.personTotal != t.personTotal || byLine.lineCount != t.lineCount ||
        byLine.families.size() != t.families.size() ||
        byLine.personEvents.size() != t.personEvents.size() ||
        byLine.familyEvents.size() != t.familyEvents.size() || byLine.maleCount != t.maleCount ||
        byLine.femaleCount != t.femaleCount)
        __builtin_trap();
    for (long long s = 1; s <= t.personTotal; ++s) {
        if (byLine.nameValueOf(s) != t.nameValueOf(s) ||
            byLine.givenValueOf(s) != t.givenValueOf(s) ||
            byLine.surnameValueOf(s) != t.surnameValueOf(s))
            __builtin_trap();
        // The member pointer picks the same column in both tables, and dateOf is asked for the
        // date behind each entry, so it is the dates that must agree and not the entries.
        for (auto column : {&model::PersonTable::birthDateAt, &model::PersonTable::deathDateAt}) {
            if (byLine.dateOf(byLine.*column, s) != t.dateOf(t.*column, s)) __builtin_trap();
        }
        for (auto column : {&model::PersonTable::birthPlaceAt, &model::PersonTable::deathPlaceAt}) {
            if (byLine.placeOf(byLine.*column, s) != t.placeOf(t.*column, s)) __builtin_trap();
        }
    }
}

// The load in parts of one record each, on three threads, joins to the table of one thread.
void sameInParts(const model::PersonTable& t, const std::string& path) {
    model::PersonTable parts;
    loader::readData(parts, path, loader::Reading::structured, {}, {3, 1, 0});
    if (!tableDifference(t, parts).empty()) __builtin_trap();
}

}  // namespace

void fuzzOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    text::detectCharset(bytes);
    std::string out, kept, again;
    // Each set listed is tried on the same bytes, whether or not it fits them. substr stops at the
    // end, so an input under 4096 bytes goes in whole.
    for (text::Charset c : {text::Charset::cp437, text::Charset::ascii, text::Charset::utf8,
                            text::Charset::ansel, text::Charset::windows1252}) {
        text::convertLine(c, bytes.substr(0, 4096), out);
        // A kept value is UTF-8 in normal form C: keeping it again changes nothing.
        std::string_view value = text::utf8Value(c, bytes.substr(0, 4096), kept);
        // The second pass has a buffer of its own, as value may be a view into kept.
        if (text::utf8Value(text::Charset::utf8, value, again) != value) __builtin_trap();
    }

    const std::string& path = inputPath();
    // Binary mode keeps the bytes as they are, and opening for writing empties the file, so
    // nothing of a longer input before this one is left.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    // Lines taken a block at a time are the lines readLine gives, converted or not.
    for (bool convert : {true, false}) {
        std::vector<std::string> one, block;
        text::InputFile in;
        text::openInput(in, path);
        while (!text::atEnd(in)) one.emplace_back(text::readLine(in, convert));
        text::closeInput(in);
        // Opened afresh, so that the block reader starts at the first byte too.
        text::openInput(in, path);
        while (text::readSomeLines(
            in, [&](std::string_view l) { block.emplace_back(l); }, convert)) {
        }
        text::closeInput(in);
        if (one != block) __builtin_trap();
    }

    // The date grammar on the first line's worth of bytes, then the whole load and every
    // report's counting in both readings.
    model::DateValue date = model::readDateValue(bytes.substr(0, 256));
    // The first day may equal the last, but a span must not run backwards.
    if (date.hasDays() && date.first > date.last) __builtin_trap();
    for (loader::Reading reading : {loader::Reading::structured, loader::Reading::literal}) {
        shell::Session session;
        session.reading = reading;
        session.fileName = path;
        try {
            shell::loadFile(session);
        } catch (const text::BasicError&) {
            // A BASIC error is an accepted answer to a file, and the other reading still gets its
            // turn. An exception of another type leaves the function.
            continue;
        }
        const model::PersonTable& t = session.table;
        if (reading == loader::Reading::structured) {
            sameAsLineByLine(t, path);
            sameInParts(t, path);
        }
        bool classic = reading == loader::Reading::literal;
        classic ? reports::countClassicLifeSpans(t) : reports::countLifeSpans(t);
        classic ? reports::countClassicMarriageAges(t) : reports::countMarriageAges(t);
        for (reports::DateColumn c : {reports::DateColumn::birth, reports::DateColumn::marriage,
                                      reports::DateColumn::death})
            (classic ? reports::countClassicMonths : reports::countMonths)(t, c);
        if (reading == loader::Reading::structured) {  // the extra statistics' figures
            reports::countByCentury(t);
            reports::countSurnames(t);
            reports::countGivenNames(t);
            reports::countFamilies(t);
            reports::findRecords(t);
            reports::checkData(t, 2461000);
            reports::countPlaces(t);
            // The walks over parentage end on any file, and keeping persons private too.
            for (long long a : {1LL, t.personTotal}) {
                model::ancestorsOf(t, a);
                model::descendantsOf(t, a);
                model::relationshipPhrase(t, model::relationshipOf(t, a, t.personTotal + 1 - a));
                browse::timelineOf(t, a);
                browse::familyPartOf(t, a);
            }
            model::findKinshipRecords(t);
            // This comes after the comparisons because t refers to the same table: findRecords and
            // the last loop then run on what keepPrivate leaves.
            model::keepPrivate(session.table, model::probablyLiving(t, 2461000));
            reports::findRecords(t);
        }
        for (long long s = 1; s <= t.personTotal; ++s) {
            model::husbandOf(t, s);
            model::wifeOf(t, s);
            t.givenName(s).view();
            t.surname(s).view();
        }
    }
}

}  // namespace kintaly::testing
