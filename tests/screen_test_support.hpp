#pragma once
// Runs screens against the cell screen with scripted keys and a fixed clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "console/cell_screen.hpp"
#include "kit/paged_lines.hpp"
#include "model/person_table.hpp"
#include "shell/program.hpp"

namespace kintaly::testing {

// Thrown when a screen waits for a key the script does not have.
struct KeysExhausted {};

inline constexpr std::string_view fixedDate = "12-23-2026";
inline constexpr std::string_view fixedTime = "10:20:30";

class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Each character becomes one key; "\r" is Enter.
    void type(std::string_view keys);
    void press(std::string key) { keys_.push_back(std::move(key)); }
    // A line typed and ended with Enter.
    void answer(std::string_view line);
    void resetKeys() {
        keys_.clear();
        waits_.clear();
    }
    void clearWaits() { waits_.clear(); }

    // Runs the whole program on a command tail until it ends (exit status) or the keys run out
    // (-1).
    int runProgram(std::string_view tail, std::string_view typedTail = {});
    // Runs one operation until it returns (true) or the keys run out (false), on the test's
    // session: a screen that draws from a table is given the one the test loaded.
    template <typename F>
    bool run(F&& operation) {
        try {
            if constexpr (std::is_invocable_v<F, console::Screen&, const model::PersonTable&>) {
                operation(session_.screen, session_.table);
            } else if constexpr (std::is_invocable_v<F, console::Screen&, const model::PersonTable&,
                                                     const kit::RecordOpener&>) {
                operation(session_.screen, session_.table, recordOpener());
            } else if constexpr (std::is_invocable_v<F, shell::Session&>) {
                operation(session_);
            } else {
                operation();
            }
            return true;
        } catch (const KeysExhausted&) {
            return false;
        }
    }

    // Opens records as the program does from the screens that name persons.
    kit::RecordOpener recordOpener();

    // A file in the test's own folder.
    std::string writeFile(std::string_view name, std::string_view content);
    std::filesystem::path folder() const { return folder_; }
    // Loads a GEDCOM text through the real load step (counting pass and scan).
    void load(std::string_view gedcom, std::string_view name = "test.ged");
    void loadPath(const std::string& path);
    // An empty table, as before any load (no file without persons loads).
    void emptyTable();

    // Screen readers, 1-based. text() reads len characters from (row, column).
    std::string row(int r) const;
    std::string text(int r, int c, int len) const;
    const console::Cell& cell(int r, int c) const { return session_.screen.at(r, c); }
    // The screen as each wait for a key found it, oldest first.
    const std::vector<console::Screen>& waits() const { return waits_; }
    // The index of the first wait from `from` on whose screen shows text (a failure when none).
    std::size_t waitShowing(std::string_view text, std::size_t from = 0) const;
    // The screens held for a message.
    const std::vector<console::Screen>& holds() const { return holds_; }
    int beeps() const { return beeps_; }

  public:
    // The table the last load filled.
    const model::PersonTable& table() const { return session_.table; }
    shell::Session& session() { return session_; }
    console::Screen& screen() { return session_.screen; }
    // Rows below the title box: the whole row is the text, then blanks. Box rows: the text leads.
    static void expectRow(const console::Screen& s, int r, std::string_view text);
    static std::string rowOf(const console::Screen& s, int r);
    // The record numbers of a list of persons ("Name [12]" from column 2), rows 8 to 22.
    static std::vector<long long> listedRecords(const console::Screen& s);
    static std::string textOf(const console::Screen& s, int r, int c, int len);

  protected:
    loader::Reading reading_ = loader::Reading::literal;
    shell::Session session_;

  private:
    std::deque<std::string> keys_;
    std::vector<console::Screen> waits_;
    std::vector<console::Screen> holds_;
    int beeps_ = 0;
    std::filesystem::path folder_;
    std::filesystem::path previousFolder_;
};

// The same, with the structured reading the program uses by default.
class StructuredTest : public ScreenTest {
  protected:
    StructuredTest() { reading_ = loader::Reading::structured; }
};

// The foreground expected at a cell.
struct ColourAt {
    int row, column, fg;
};
void expectColours(const console::Screen& s, std::initializer_list<ColourAt> colours);

// The colour of a cell as (foreground, background).
inline std::pair<int, int> colourOf(const console::Cell& c) {
    return {c.fg, c.bg};
}

// Paths of the shared sample files; empty when they are not beside the project.
std::filesystem::path sharedGedcom(std::string_view name);
std::filesystem::path fixture(std::string_view name);
// Everything written to a temporary file, which is closed.
std::string contentsOf(std::FILE* f);

}  // namespace kintaly::testing
