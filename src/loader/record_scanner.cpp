#include "loader/record_scanner.hpp"

#include <cstring>
#include <utility>

#include "loader/family_index.hpp"
#include "loader/header_reader.hpp"
#include "loader/name_splitter.hpp"
#include "loader/part_reader.hpp"
#include "loader/structured_scanner.hpp"
#include "model/person_table.hpp"
#include "model/spouse_index.hpp"
#include "text/number_format.hpp"
#include "text/text_file.hpp"

namespace kintaly::loader {

using namespace model;  // the loader fills the model

using namespace text;

namespace {

std::uint32_t word(const char* p) {
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}
constexpr std::uint32_t tag(const char (&t)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(t[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(t[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(t[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(t[3])) << 24;
}

// Texts from fixed positions: values from position 7, numbers from position 5 or 10.
std::string_view valueText(std::string_view line) {
    return line.size() > 6 ? line.substr(6) : std::string_view{};
}
double numberFrom(std::string_view line, std::size_t position) {
    return line.size() >= position ? numericValue(line.substr(position - 1)) : 0;
}

// Reports the persons read every few thousand lines and after the last: drawing the clock and
// the counter for every line cost a third of the load. The last report gives the count as it
// stood before the last line, as a per-line update leaves it.
class ProgressCounter {
  public:
    explicit ProgressCounter(const LoadProgress& progress) : progress_(progress) {}
    void beforeLine(long long personCount) {
        before_ = personCount;
        lineReported_ = false;
        if (--untilReported_ > 0) return;
        untilReported_ = reportEvery;
        if (progress_.persons) progress_.persons(before_, false, false);
    }
    void familyReached() {
        lineReported_ = true;
        if (progress_.familyReached) progress_.familyReached();
    }
    void finish() {
        if (before_ >= 0 && progress_.persons) progress_.persons(before_, true, lineReported_);
    }

  private:
    static constexpr int reportEvery = 2048;
    const LoadProgress& progress_;
    int untilReported_ = 1;
    bool lineReported_ = false;
    long long before_ = -1;
};

enum RecordState {
    outside = 0,
    birthPart = 1,
    occupation = 2,
    immigration = 3,
    death = 4,
    burial = 5,
    family = 6
};

struct Scan {
    PersonTable& t;
    FamilyIndex& families;
    ProgressCounter* progress;
    int recordState = outside;
    double currentFamily = 0;
    bool sequentialIds = true;

    // HUSB, WIFE and DATE values of the current family not yet given to its members. Giving
    // them at every such line took N x N steps for a family with N lines and N members; they are
    // given once, before the members or the current family change, which is the same result.
    struct Pending {
        bool husband = false, wife = false, date = false;
        double husbandId = 0, wifeId = 0;
        FixedText<dateWidth> marriageDate;
    } pending{};

    std::size_t slot() const { return static_cast<std::size_t>(t.personCount); }

    void flush() {
        if (!pending.husband && !pending.wife && !pending.date) return;
        families.forEachMember(currentFamily, [&](std::uint32_t i) {
            if (pending.husband) t.classic.husbandId[i] = pending.husbandId;
            if (pending.wife) t.classic.wifeId[i] = pending.wifeId;
            if (pending.date) t.classic.marriageDate[i] = pending.marriageDate;
        });
        pending = {};
    }

    void linkFamily(std::size_t s, double family) {
        flush();
        if (s >= 1) families.move(static_cast<std::uint32_t>(s), t.classic.familyId[s], family);
        t.classic.familyId[s] = family;
    }

    void line(std::string_view text) {
        std::uint32_t m = lineTests(text);
        if (m == 0) return;
        if (m & lineTest::indi) {
            flush();  // the new person joins the family numbered 0
            recordState = birthPart;
            ++t.personCount;
            t.ensureSlot(t.personCount);
            std::size_t s = slot();
            t.classic.personId[s] = numberFrom(text, 5);
            if (t.classic.personId[s] != static_cast<double>(t.personCount)) sequentialIds = false;
            // familyId, husbandId and wifeId are 0 already: every slot is fresh in a load, and
            // leaving them unwritten keeps a file of bare records from costing their memory.
            families.join(static_cast<std::uint32_t>(s), 0);
        } else if (m & lineTest::occu) {
            recordState = occupation;
        } else if (m & lineTest::immi) {
            recordState = immigration;
        } else if (m & lineTest::deat) {
            recordState = death;
        } else if (m & lineTest::buri) {
            recordState = burial;
        } else if (m & lineTest::famsLink) {
            linkFamily(slot(), numberFrom(text, 10));
            ++t.familyLinkCount;
        } else if (m & lineTest::fam) {
            progress->familyReached();
            recordState = family;
            flush();
            currentFamily = numberFrom(text, 5);
        }

        std::size_t s = slot();
        if (m & lineTest::famsAt) linkFamily(s, numberFrom(text, 10));
        if (recordState == birthPart) {
            if (m & lineTest::name) {
                t.classic.fullName[s].assign(valueText(text));
                splitName(t, t.personCount);
            }
            if ((m & lineTest::sex) && text.size() > 6) {
                if (text[6] == 'M') {
                    ++t.maleCount;
                    t.sex[s].assign("M");
                } else if (text[6] == 'F') {
                    ++t.femaleCount;
                    t.sex[s].assign("F");
                }
            }
            if (m & lineTest::date) t.classic.birthDate[s].assign(valueText(text));
            if (m & lineTest::plac) t.classic.birthPlace[s].assign(valueText(text));
        } else if (recordState == death) {
            if (m & lineTest::date) t.classic.deathDate[s].assign(valueText(text));
            if (m & lineTest::plac) t.classic.deathPlace[s].assign(valueText(text));
        } else if (recordState == family) {
            if (m & lineTest::husb) {
                pending.husband = true;
                pending.husbandId = numberFrom(text, 10);
            }
            if (m & lineTest::wife) {
                pending.wife = true;
                pending.wifeId = numberFrom(text, 10);
            }
            if (m & lineTest::date) {
                pending.date = true;
                pending.marriageDate.assign(valueText(text));
            }
        }
    }
};

// The level-1 tags a line is judged by, behind "1 ".
constexpr std::pair<std::uint32_t, std::uint32_t> levelOneTags[] = {
    {tag("OCCU"), lineTest::occu}, {tag("IMMI"), lineTest::immi}, {tag("DEAT"), lineTest::deat},
    {tag("BURI"), lineTest::buri}, {tag("NAME"), lineTest::name}, {tag("SEX "), lineTest::sex},
    {tag("HUSB"), lineTest::husb}, {tag("WIFE"), lineTest::wife},
};

}  // namespace

std::uint32_t lineTests(std::string_view line) {
    using namespace lineTest;
    std::uint32_t m = 0;
    const char* d = line.data();
    std::size_t n = line.size();
    for (const char* p = d;
         (p = static_cast<const char*>(std::memchr(p, ' ', static_cast<std::size_t>(d + n - p))));
         ++p) {
        std::size_t i = static_cast<std::size_t>(p - d);
        std::size_t rest = n - i - 1;
        const char* r = p + 1;
        if (i >= 1) {
            char before = d[i - 1];
            if (before == '@') {
                if (rest >= 4 && word(r) == tag("INDI")) m |= indi;
                if (rest >= 3 && r[0] == 'F' && r[1] == 'A' && r[2] == 'M') {
                    m |= fam;
                    if (rest >= 4 && r[3] == 'S') m |= famsAt;
                }
            } else if (before == '1' && rest >= 4) {
                std::uint32_t w = word(r);
                for (auto [t, bit] : levelOneTags)
                    if (w == t) m |= bit;
            } else if (before == '2' && rest >= 4) {
                std::uint32_t w = word(r);
                if (w == tag("DATE")) m |= date;
                if (w == tag("PLAC")) m |= plac;
            }
        }
        if (i >= 4 && rest >= 1 && r[0] == '@' && word(p - 4) == tag("FAMS")) m |= famsLink;
    }
    return m;
}

bool holdsPersonRecord(std::string_view line) {
    const char* d = line.data();
    std::size_t n = line.size();
    for (const char* p = d;
         (p = static_cast<const char*>(std::memchr(p, '@', static_cast<std::size_t>(d + n - p))));
         ++p) {
        std::size_t rest = n - static_cast<std::size_t>(p - d) - 1;
        if (rest >= 5 && p[1] == ' ' && word(p + 2) == tag("INDI")) return true;
    }
    return false;
}

namespace {

// The literal rules: a header pass, then the scan from the first line again, each line given
// in code page 437.
void readLiterally(PersonTable& t, std::string_view fileName, const LoadProgress& report) {
    t.clear(0, model::classicFields);  // the columns and fields of the literal rules
    FamilyIndex families;
    families.clear(static_cast<std::size_t>(t.slotCount()));
    text::InputFile in;
    in.progress = report.longLine;
    if (report.stage) report.stage(LoadStage::reading);
    openInput(in, fileName, t.charset);
    readHeader(t, in, report);
    openInput(in, fileName, t.charset);  // at its first line again
    if (report.stage) report.stage(LoadStage::scanning);

    ProgressCounter progress(report);
    Scan scan{t, families, &progress};
    auto each = [&](std::string_view text) {
        progress.beforeLine(t.personCount);
        scan.line(text);
    };
    while (readSomeLines(in, each)) {
    }
    scan.flush();
    noteSpouseIds(t, scan.sequentialIds);
    progress.finish();
}

// The structured reading takes each byte of the file once: the lines as the file has them,
// each value converted as it is kept, the lines and persons counted on the way.
void readStructured(PersonTable& t, std::string_view fileName, const LoadProgress& report,
                    const LoadSplit& split) {
    text::InputFile in;
    in.progress = report.longLine;
    openInput(in, fileName, std::nullopt, text::ZipArchive::tree);  // a GEDZIP too
    t.personTotal = 0;
    // Room for the persons a file of this size usually holds; the columns grow past it, and the
    // part a smaller file leaves untouched costs no memory.
    t.clear(static_cast<std::size_t>(inputSize(in) / 128));
    // An event for every 64 bytes is more than files hold (about one in 80): reserved, not
    // touched, so the events are never moved as they grow.
    t.personEvents.reserve(static_cast<std::size_t>(inputSize(in) / 64));
    t.charset = inputCharset(in);
    t.personCount = t.familyLinkCount = t.maleCount = t.femaleCount = 0;
    t.sourceSoftware.clear();
    t.fileDate.clear();
    t.extensionTags.clear();
    t.genealogistName.clear();
    if (report.stage) report.stage(LoadStage::reading);
    if (report.stage) report.stage(LoadStage::scanning);

    if (split.threads > 1 && inputSize(in) >= split.smallest) {
        if (readInParts(t, in, report, split)) return;
        // A part that cannot join exactly (more tags than its events can number): once more on
        // one thread.
        closeInput(in);
        return readStructured(t, fileName, report, {});
    }
    ProgressCounter progress(report);
    StructuredScan scan(t);
    ScanEvents events{[&report] {
                          if (report.stage) report.stage(LoadStage::firstPerson);
                      },
                      [&progress] { progress.familyReached(); }};
    auto each = [&](std::string_view text) {
        progress.beforeLine(t.personCount);
        scan.line(text, events);
    };
    while (readSomeLines(in, each, false)) {
    }
    scan.finish();
    t.personTotal = t.personCount;
    progress.finish();
}

}  // namespace

void readData(PersonTable& t, std::string_view fileName, Reading reading,
              const LoadProgress& report, const LoadSplit& split) {
    if (reading == Reading::literal)
        readLiterally(t, fileName, report);
    else
        readStructured(t, fileName, report, split);
}

}  // namespace kintaly::loader
