/*
 * Drives screens without a terminal: SetUp puts hooks on the session's screen that hand out queued
 * keys, fix the clock and keep copies of the screen. A test loads a table, queues keys, runs the
 * operation and then reads the copies by 1-based row and column. When the queue is empty the wait
 * hook throws KeysExhausted, which unwinds out of the screen code and which run and runProgram
 * turn into a return value.
 */
#include "screen_test_support.hpp"

#include <unistd.h>

#include <fstream>
#include <random>

#include "browse/record_family.hpp"
#include "console/keyboard.hpp"
#include "model/person_table.hpp"
#include "shell/help_viewer.hpp"
#include "shell/main_flow.hpp"
#include "shell/startup.hpp"
#include "text/file_names.hpp"
#include "text/text_file.hpp"
#include "text/text_width.hpp"

namespace kintaly::testing {

using namespace console;
using namespace text;

void ScreenTest::SetUp() {
    // The screens' own tests hold the literal rules; StructuredTest reads as the program does.
    session_.reading = reading_;
    Hooks& h = session_.screen.hooks;
    h.waitKey = [this] {
        // Copied before the queue is checked, so the screen on which the keys ran out is in
        // waits() too.
        waits_.push_back(session_.screen);
        if (keys_.empty()) throw KeysExhausted{};
        std::string k = keys_.front();
        keys_.pop_front();
        return k;
    };
    // Has to agree with fixedDate and fixedTime in the header.
    h.now = [] { return ClockReading{2026, 12, 23, 10, 20, 30}; };
    h.beep = [this] { ++beeps_; };
    h.hold = [this](int) { holds_.push_back(session_.screen); };

    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // One folder per process: two clones, or the plain and the sanitizer build, test at once.
    folder_ = std::filesystem::temp_directory_path() /
              ("kintaly-tests-" + std::to_string(getpid())) /
              (std::string(info->test_suite_name()) + "." + info->name());
    for (char& c : const_cast<std::string&>(folder_.native()))
        if (c == '*' || c == ' ') c = '_';
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    previousFolder_ = std::filesystem::current_path();
    // Relative file names used by a test now land in its own folder; TearDown has to leave it
    // before deleting it.
    std::filesystem::current_path(folder_);
}

void ScreenTest::TearDown() {
    std::filesystem::current_path(previousFolder_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    std::filesystem::remove(folder_.parent_path(), ignored);  // once its last test is gone
}

// Looks at each row by itself, so text broken over two rows is not found. A miss is recorded
// without stopping the test, so an index is still returned: the last wait's, or 0 when there are
// none.
std::size_t ScreenTest::waitShowing(std::string_view text, std::size_t from) const {
    for (std::size_t i = from; i < waits_.size(); ++i)
        for (int r = 1; r <= console::screenRows; ++r)
            if (rowOf(waits_[i], r).find(text) != std::string::npos) return i;
    ADD_FAILURE() << "no wait from " << from << " on shows '" << text << "'";
    return waits_.empty() ? 0 : waits_.size() - 1;
}

void ScreenTest::type(std::string_view keys) {
    // A character beyond ASCII written in UTF-8 is one key, as the terminal gives it; any other
    // byte (code page 437's letters) is a key of its own.
    for (std::size_t i = 0; i < keys.size();) {
        std::size_t at = i;
        // 0xC2 is the lowest byte that can start a multi-byte UTF-8 character, and 0xFFFD marks a
        // failed decoding. The bytes C3 A9 become one key, a lone 82 a key of its own.
        if (static_cast<unsigned char>(keys[i]) >= 0xC2 && text::nextPoint(keys, at) != 0xFFFD) {
            keys_.emplace_back(keys.substr(i, at - i));
            i = at;
        } else {
            keys_.emplace_back(1, keys[i++]);
        }
    }
}

void ScreenTest::answer(std::string_view line) {
    type(line);
    type("\r");
}

int ScreenTest::runProgram(std::string_view tail, std::string_view typedTail) {
    try {
        return shell::startProgram(session_, tail, typedTail);
    } catch (const KeysExhausted&) {
        return -1;
    }
}

std::string ScreenTest::writeFile(std::string_view name, std::string_view content) {
    std::filesystem::path p = folder_ / name;
    // Binary mode keeps the line ends as the test wrote them, and the stream is closed by the time
    // the caller gets the path.
    std::ofstream out(p, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return p.string();
}

void ScreenTest::load(std::string_view gedcom, std::string_view name) {
    loadPath(writeFile(name, gedcom));
}

void ScreenTest::loadPath(const std::string& path) {
    // loadFile is given nothing but the session, so the name must be set there first, as must a
    // changed reading.
    session_.fileName = path;
    shell::loadFile(session_);
}

kit::RecordOpener ScreenTest::recordOpener() {
    return [this](long long slot) {
        // Slots count from 1; 0 or a number past the last person opens nothing.
        if (slot < 1 || slot > session_.table.personTotal) return false;
        browse::openRecord(session_.screen, session_.table, slot);
        return true;
    };
}

void ScreenTest::emptyTable() {
    session_.table = model::PersonTable{};
    session_.table.clear(0, session_.reading == loader::Reading::literal ? model::classicFields
                                                                         : model::wholeFields);
}

void ScreenTest::expectRow(const Screen& s, int r, std::string_view text) {
    std::string expected(text);
    // The title box is taken as the leading rows, at most 7, whose second column is not blank.
    // Rows after it are padded to the screen width, so leftover text fails; in the box only the
    // start is compared, and an empty text matches whatever is there.
    int boxRows = 0;
    while (boxRows < 7 && rowText(s, boxRows + 1)[1] != ' ') ++boxRows;
    if (r > boxRows) expected.resize(screenColumns, ' ');
    EXPECT_EQ(rowText(s, r).substr(0, expected.size()), expected) << "row " << r;
}

std::string ScreenTest::rowOf(const Screen& s, int r) {
    return rowText(s, r);
}

std::string ScreenTest::textOf(const Screen& s, int r, int c, int len) {
    return rowText(s, r).substr(static_cast<std::size_t>(c - 1), static_cast<std::size_t>(len));
}

std::string ScreenTest::row(int r) const {
    return rowOf(session_.screen, r);
}
std::string ScreenTest::text(int r, int c, int len) const {
    return textOf(session_.screen, r, c, len);
}

void expectColours(const Screen& s, std::initializer_list<ColourAt> colours) {
    for (const ColourAt& c : colours)
        EXPECT_EQ(s.at(c.row, c.column).fg, c.fg) << "at " << c.row << "," << c.column;
}

std::filesystem::path sharedGedcom(std::string_view name) {
    std::filesystem::path p = std::filesystem::path(KINTALY_SHARED_GEDCOM) / name;
    return std::filesystem::exists(p) ? p : std::filesystem::path{};
}

std::filesystem::path fixture(std::string_view name) {
    return std::filesystem::path(KINTALY_FIXTURES) / name;
}

std::string contentsOf(std::FILE* f) {
    // The file must be open for reading as well as writing, and the caller must not use f
    // afterwards.
    std::fflush(f);
    std::rewind(f);
    std::string s;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
    std::fclose(f);
    return s;
}

std::vector<long long> ScreenTest::listedRecords(const console::Screen& s) {
    std::vector<long long> listed;
    for (int r = 8; r <= 22; ++r) {
        std::string row = rowOf(s, r);
        // A row with "Name [12]" gives 12. The closing bracket has to lie within the first 42
        // columns, so a row whose first one is farther right is passed over.
        std::size_t open = row.find('['), close = row.find(']');
        if (open != std::string::npos && close != std::string::npos && close < 42)
            listed.push_back(std::stoll(row.substr(open + 1, close - open - 1)));
    }
    return listed;
}

}  // namespace kintaly::testing
