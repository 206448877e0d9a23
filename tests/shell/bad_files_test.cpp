// Strange files: each loads to a clear outcome (a table, or the failure its code names), and every
// screen then draws without a crash or a hang.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "console/keyboard.hpp"
#include "console/screen_text.hpp"
#include "model/person_table.hpp"
#include "screen_test_support.hpp"
#include "shell/main_flow.hpp"
#include "shell/main_menu.hpp"
#include "shell/screen_table.hpp"
#include "text/basic_error.hpp"
#include "text/text_file.hpp"

namespace kintaly::shell {
namespace {

using text::BasicError;

// The fixed seed makes mt19937 give the same bytes on every run, so a failing case can be
// repeated. With `lineEnds` false, each '\n', '\r' and byte 26 is replaced by 'x', which leaves
// the whole result without a line break.
std::string randomBytes(std::size_t size, unsigned seed, bool lineEnds) {
    std::mt19937 random(seed);
    std::string s(size, '\0');
    for (char& c : s) {
        c = static_cast<char>(random() & 0xFF);
        if (!lineEnds && (c == '\n' || c == '\r' || c == 26)) c = 'x';
    }
    return s;
}

// Records are numbered from 1, odd ones male and even ones female, with no names or families.
// persons(2) gives HEAD, @I1@ with SEX M, @I2@ with SEX F, then TRLR.
std::string persons(int count) {
    std::string g = "0 HEAD\n";
    for (int i = 1; i <= count; ++i)
        g += "0 @I" + std::to_string(i) + "@ INDI\n1 SEX " + (i % 2 ? "M" : "F") + "\n";
    return g + "0 TRLR\n";
}

// Writes the little-endian UTF-16 mark and then each character followed by a zero byte, so "0"
// becomes 30 00. This is right for ASCII input only, as a UTF-8 sequence would be split into
// separate characters.
std::string wide(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii) out += std::string(1, c) + '\0';
    return out;
}

class BadFilesTest : public testing::ScreenTest {
  public:
    // Runs every screen; pager and menu waits answer `key`, prompts answer from `answers`.
    void openEveryScreen() {
        std::deque<std::string> answers;
        std::string typing, key = "x";
        // Outside a prompt every wait gets the current `key`. While a prompt is typing, each call
        // hands over one character of the current answer, and the next answer is taken once that
        // one is used up. With answers {"1", "0"} the calls return "1", "\r", "0", "\r", and after
        // that "0", "\r" again and again, so a prompt asked more often than expected still gets a
        // reply.
        screen().hooks.waitKey = [&]() -> std::string {
            if (!screen().typing) return key;
            if (typing.empty()) {
                // An empty answer in the list is different from no answer left: the first sends
                // Enter alone, the second sends "0" and Enter.
                typing = (answers.empty() ? std::string("0") : answers.front()) + "\r";
                if (!answers.empty()) answers.pop_front();
            }
            std::string k(1, typing.front());
            typing.erase(0, 1);
            return k;
        };
        // The menu runs while `key` is still "x"; the screens after it get "q" at their waits. The
        // hook holds `key` by reference, so the assignment below is enough to switch.
        EXPECT_FALSE(showMainMenu(session_).empty());
        key = "q";
        // The lists, the record and the search as the reading's menu runs them.
        auto runScreen = [this](std::string_view name) {
            // The second argument picks the runner for the reading under test, so the structured
            // fixture goes through the same list of screens with its own runners. The name must
            // exist in the screen table, because the result of the lookup is dereferenced
            // unchecked.
            runnerOf(*screenNamed(name), reading_ == loader::Reading::literal)(session_);
        };
        for (std::string_view report : {"age", "marriage", "months"}) runScreen(report);
        runScreen("names");
        runScreen("families");
        // Answers are set right before the screen that asks for them, and assigning the list drops
        // whatever an earlier screen left unused.
        answers = {"1", "0"};
        runScreen("record=N");
        answers = {"", "1", "", "0"};
        runScreen("search=F:TEXT");
        std::string text;
        console::appendScreenText(text, screen(), {});
        EXPECT_EQ(text.find('\x1b'),
                  std::string::npos);  // no byte of a file reaches the output as a control
    }

    // 0 when the file loads, else the failure's code.
    int loadCode(const std::string& content) {
        // Only BasicError is turned into a code. Any other exception leaves this method and fails
        // the test, so an unexpected kind of failure can't pass as a clear outcome.
        try {
            load(content, "bad.ged");
        } catch (const BasicError& e) {
            return e.code;
        }
        return 0;
    }
};

// The strange files, each with the outcome of the literal rules: 0 when it loads, else the
// error code. The structured reading loads every file that holds no person too.
void runStrangeFiles(BadFilesTest& test, bool structured);

TEST_F(BadFilesTest, EveryStrangeFileHasAClearOutcome) {
    runStrangeFiles(*this, false);
}

class StructuredBadFilesTest : public BadFilesTest {
  protected:
    // The constructor runs before the test body, so the reading is in place before the first file
    // is loaded.
    StructuredBadFilesTest() { reading_ = loader::Reading::structured; }
};

TEST_F(StructuredBadFilesTest, EveryStrangeFileLoadsOrFailsClearly) {
    runStrangeFiles(*this, true);
}

// This is a free function shared by both fixtures, so it reaches the fixture through its public
// members only. It is declared earlier because the first test calls it before the cases are
// defined.
void runStrangeFiles(BadFilesTest& test, bool structured) {
    std::string big = "0 HEAD\n0 @I1@ INDI\n1 NAME " + std::string(20 << 20, 'n') + "\n0 TRLR\n";
    // The person count matters for rows with a failure code too: when the structured reading is
    // expected to load such a file, its table is compared with the 0 given here.
    struct Case {
        const char* name;
        std::string content;
        int code;           // 0: loads
        long long persons;  // when it loads
    } cases[] = {
        {"random bytes", randomBytes(100000, 1, true), 62, 0},
        {"random bytes, no line end", randomBytes(100000, 2, false), 62, 0},
        {"a 20 MB single line", std::string(20 << 20, 'x'), 62, 0},
        {"a 20 MB name line", big, 0, 1},
        {"only line ends", std::string(30000, '\n') + std::string(30000, '\r'), 62, 0},
        {"ends inside a line", "0 HEAD\n0 @I1@ INDI\n1 NAME Ann /Le", 0, 1},
        {"UTF-16 with its mark", wide("0 HEAD\r\n0 @I1@ INDI\r\n1 NAME Ann /Lee/\r\n0 TRLR\r\n"), 0,
         1},
        {"UTF-8 with its mark",
         "\xEF\xBB\xBF"
         "0 HEAD\n0 @I1@ INDI\n1 NAME Ren\xC3\xA9 /L\xC3\xA9/\n",
         0, 1},
        {"huge, negative, fractional and missing numbers",
         "0 HEAD\n0 @I99999999999999999999@ INDI\n1 SEX M\n1 FAMS @F1E30@\n0 @I-5@ INDI\n1 SEX "
         "F\n1 FAMS @F1E30@\n"
         "0 @I2.5@ INDI\n0 @I@ INDI\n0 @@ INDI\n0 @I1E400@ INDI\n0 @F1E30@ FAM\n1 HUSB "
         "@I99999999999999999999@\n"
         "1 WIFE @I-5@\n2 DATE 1900\n0 @F2@ FAM\n1 HUSB @I777@\n1 WIFE @I1E400@\n0 TRLR\n",
         0, 6},
        {"more spouse links than persons",
         "0 HEAD\n0 @I1@ INDI\n" +
             [] {
                 // One person gets 1000 links, @F0@ to @F999@, and the file has no FAM record for
                 // any of them.
                 std::string links;
                 for (int i = 0; i < 1000; ++i) links += "1 FAMS @F" + std::to_string(i) + "@\n";
                 return links;
             }() +
             "0 TRLR\n",
         0, 1},
        {"200,000 persons", persons(200000), 0, 200000},
        {"one family with 20,000 members and as many HUSB lines",
         [] {
             // All 20,000 persons link to the one family, while its 20,000 HUSB lines all name
             // @I1@. The family is therefore large from the persons' side and repetitive from its
             // own.
             std::string g = "0 HEAD\n";
             for (int i = 1; i <= 20000; ++i)
                 g += "0 @I" + std::to_string(i) + "@ INDI\n1 FAMS @F1@\n";
             g += "0 @F1@ FAM\n";
             for (int i = 1; i <= 20000; ++i) g += "1 HUSB @I1@\n";
             return g + "0 TRLR\n";
         }(),
         0, 20000},
        {"a family before every person",
         "0 HEAD\n0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n2 DATE 1900\n0 @I1@ INDI\n"
         "1 FAMS @F1@\n0 @I2@ INDI\n1 FAMS @F1@\n0 TRLR\n",
         0, 2},
        {"controls, escapes, tabs, other levels",
         "0 HEAD\n0 @I1@ INDI\n1 NAME Abcdefghijklmnopqrstu /Vwxyz\n0 @I2@ INDI\n1 NAME "
         "\x1b[2J\x1b]0;x\x07 /\x1b[31m/\n"
         "10 NAME\tTab\t/Name/\n1 SEX\tM\n2 DATE\t\x01\x02\x1b\n1 NAME \x7f\x00\x1a\n",
         0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A code that differs from the expected one ends this function through the ASSERT, so
        // later cases don't run. The expected code becomes 0 only when the reading is structured
        // and the row expects inputPastEnd; other codes hold for both readings.
        int code = test.loadCode(c.content);
        ASSERT_EQ(code, structured && c.code == text::errorCode::inputPastEnd ? 0 : c.code);
        if (code != 0) continue;
        EXPECT_EQ(test.table().personTotal, c.persons);
        EXPECT_EQ(test.table().personCount, c.persons);
        test.openEveryScreen();
    }
}

TEST_F(BadFilesTest, AFileThatChangesBetweenThePassesEndsThroughItsFailure) {
    struct Case {
        const char* name;
        void (*change)(const std::filesystem::path&);
        int code;
    } cases[] = {
        {"deleted", [](const std::filesystem::path& p) { std::filesystem::remove(p); },
         text::errorCode::fileNotFound},
        {"truncated", [](const std::filesystem::path& p) { std::filesystem::resize_file(p, 0); },
         text::errorCode::inputPastEnd},
        {"grown",
         [](const std::filesystem::path& p) {
             std::ofstream(p, std::ios::app) << "0 @I9@ INDI\n0 @I10@ INDI\n";
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is written afresh for each case, since the case before has deleted, emptied or
        // extended it.
        std::filesystem::path p = writeFile("changing.ged", persons(500));
        bool changed = false;
        // The flag lets the change happen at the first progress call only. Without it "grown"
        // would add two more persons at every call and the expected count would no longer hold.
        screen().hooks.progress = [&] {
            if (!changed) c.change(p);  // during the counting pass, which has read the file already
            changed = true;
        };
        int code = 0;
        try {
            loadPath(p.string());
        } catch (const BasicError& e) {
            code = e.code;
        }
        EXPECT_EQ(code, c.code);
        if (code == 0) {
            // 500 persons plus the 2 appended ones. @I9@ and @I10@ are already among the first
            // 500, so a repeated cross-reference still counts as a person of its own.
            EXPECT_EQ(table().personCount, 502);  // the slots grow with the file
            openEveryScreen();
        }
    }
}

// Special files are refused at once with the path/file access outcome, in either reading,
// instead of blocking in open() (a FIFO) or reading forever (/dev/zero).
TEST_F(BadFilesTest, OnlyRegularFilesAreRead) {
    std::filesystem::path fifo = folder() / "tree.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The link has an ordinary .ged name, so only a look at what it points to can tell that it is
    // a device.
    std::filesystem::create_symlink("/dev/zero", folder() / "zero.ged");
    for (loader::Reading reading : {loader::Reading::structured, loader::Reading::literal}) {
        // /dev/null would neither block nor run on, as it reads as empty at once; it is listed
        // because the rule is about the kind of file and not about its length.
        for (std::string path :
             {fifo.string(), (folder() / "zero.ged").string(), std::string("/dev/null")}) {
            session_.reading = reading;
            // Starting from 0 means a path that loads without an error fails the comparison below.
            int code = 0;
            try {
                loadPath(path);
            } catch (const BasicError& e) {
                code = e.code;
            }
            EXPECT_EQ(code, text::errorCode::pathFileAccess) << path;
        }
    }
}

}  // namespace
}  // namespace kintaly::shell
