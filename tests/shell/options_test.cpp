/*
 * Checks how the command line and the environment become settings, without starting the program or
 * touching a file. parseOptions sorts the words into a command, its settings and the words left
 * over, and reports trouble through the Refusal it is handed, where status 0 means accepted.
 * environmentOf gets its values through a lookup function, so a plain map can stand in for the
 * real environment. Its sourceDateEpoch then goes to sourceDateOf, which turns it into a date or a
 * problem text.
 */
#include "shell/options.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kintaly::shell {
namespace {

// Every option, as command lines (the words after the program's name).
TEST(Options, EveryCommandLineIsReadOnce) {
    using R = loader::Reading;
    // The defaults are those of a plain start, so a row names just what differs. Settings may
    // stand before or after the file name, and --check takes its value as the next word or after
    // an equals sign; the values keep their order. With --print the words left over are WHAT and
    // then FILE.
    struct Case {
        std::vector<std::string> args;
        Command command;
        std::vector<std::string> words;
        R reading = R::structured;
        bool keepPrivate = false;
        std::vector<std::string> checks = {};
    } cases[] = {
        {{}, Command::screens, {}},
        {{"TREE.GED"}, Command::screens, {"TREE.GED"}},
        {{"MY", "TREE.GED"}, Command::screens, {"MY", "TREE.GED"}},  // the tail joins them
        {{"--classic", "TREE.GED"}, Command::screens, {"TREE.GED"}, R::literal},
        {{"TREE.GED", "--private"}, Command::screens, {"TREE.GED"}, R::structured, true},
        {{"--check", "old-age=90", "T", "--check=about-years=3"},
         Command::screens,
         {"T"},
         R::structured,
         false,
         {"old-age=90", "about-years=3"}},
        {{"--help"}, Command::help, {}},
        {{"-h", "--private", "--classic"}, Command::help, {}, R::literal, true},  // no refusal
        {{"--version"}, Command::version, {}},
        {{"--list-screens"}, Command::listScreens, {}},
        {{"--list-checks"}, Command::listChecks, {}},
        {{"T", "--help"}, Command::screens, {"T", "--help"}},  // only first
        {{"--print", "age", "T.GED"}, Command::print, {"age", "T.GED"}},
        {{"--classic", "--print", "age", "T", "--check", "old-age=80"},
         Command::print,
         {"age", "T"},
         R::literal,
         false,
         {"old-age=80"}},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        Refusal refusal;
        Options o = parseOptions(c.args, refusal);
        EXPECT_EQ(refusal.status, 0) << line << refusal.message;
        EXPECT_EQ(o.command, c.command) << line;
        EXPECT_EQ(o.words, c.words) << line;
        EXPECT_EQ(o.reading, c.reading) << line;
        EXPECT_EQ(o.keepPrivate, c.keepPrivate) << line;
        EXPECT_EQ(o.checks, c.checks) << line;
    }
    // The switches that have no column in the table above, all given after the file name.
    Refusal none;
    Options print = parseOptions(
        {"--print", "checks", "T", "--color", "--hide-checked", "--format", "json"}, none);
    EXPECT_TRUE(print.colour && print.hideChecked);
    EXPECT_EQ(print.format, "json");
}

// Every refusal, with the status the program ends with.
TEST(Options, EveryRefusalHasItsStatus) {
    // Status 1 goes with a faulty --print line, status 2 with a faulty --check or with settings
    // that exclude each other. --print needs exactly two words, so both "age" alone and "age T U"
    // get the usage text. A --check without its value is refused even after --help. The escape
    // byte in csv\x1b comes back as four visible characters, so the message carries no control
    // code to the terminal.
    const std::string usage =
        "usage: kintaly --print WHAT FILE [--color] [--classic] [--format tsv|json|html] (see kintaly "
        "--help)";
    struct Case {
        std::vector<std::string> args;
        std::string message;
        int status;
    } cases[] = {
        {{"--private", "--classic", "T"}, "--private needs the default reading, not --classic", 2},
        {{"--print", "age", "T", "--private", "--classic"},
         "--private needs the default reading, not --classic",
         2},
        {{"T", "--check"}, "--check needs a setting, CODE=VALUE", 2},
        {{"--help", "--check"}, "--check needs a setting, CODE=VALUE", 2},
        {{"--print", "age"}, usage, 1},
        {{"--print", "age", "T", "--format"}, usage, 1},
        {{"--print", "age", "T", "U"}, usage, 1},
        {{"--print", "age", "T", "--format=csv\x1b"},
         "--format takes tsv, json or html, not 'csv\\x1b'",
         1},
    };
    for (const Case& c : cases) {
        Refusal refusal;
        // The returned options are dropped, as a refusal is told by its message and status.
        parseOptions(c.args, refusal);
        EXPECT_EQ(refusal.message, c.message) << c.args.back();
        EXPECT_EQ(refusal.status, c.status) << c.args.back();
    }
}

// The environment is looked up once, by name; SOURCE_DATE_EPOCH is a time in UTC or a problem.
TEST(Options, TheEnvironmentIsReadByName) {
    std::map<std::string, std::string> set = {{"HOME", "/home/ann"}, {"SOURCE_DATE_EPOCH", "0"}};
    // A null pointer stands for a variable that is not set, as with getenv. The map is captured by
    // reference, so a change to it is seen by the next environmentOf call.
    auto lookUp = [&set](const char* name) -> const char* {
        auto at = set.find(name);
        return at == set.end() ? nullptr : at->second.c_str();
    };
    // With no XDG variable set, both paths are built from HOME: settings under .config, state
    // under .local/state.
    EXPECT_EQ(environmentOf(lookUp).checksConf, "/home/ann/.config/kintaly/checks.conf");
    EXPECT_EQ(environmentOf(lookUp).stateFolder, "/home/ann/.local/state/kintaly");
    set["XDG_STATE_HOME"] = "state";  // not absolute: ignored
    EXPECT_EQ(environmentOf(lookUp).stateFolder, "/home/ann/.local/state/kintaly");
    // Absolute folders replace the ones under HOME, and the program's own folder name is added to
    // each: /cfg becomes /cfg/kintaly/checks.conf.
    set["XDG_CONFIG_HOME"] = "/cfg";
    set["XDG_STATE_HOME"] = "/st";
    Environment e = environmentOf(lookUp);
    EXPECT_EQ(e.checksConf, "/cfg/kintaly/checks.conf");
    EXPECT_EQ(e.stateFolder, "/st/kintaly");
    std::string problem;
    std::optional<console::ClockReading> day = sourceDateOf(e.sourceDateEpoch, &problem);
    ASSERT_TRUE(day.has_value());
    // Second 0 is midnight on 1 January 1970 in UTC; read in a time zone west of Greenwich it
    // would fall in 1969.
    EXPECT_EQ(day->year, 1970);
    EXPECT_EQ(problem, "");
    // No date comes back both for a bad value and for an unset one; the problem text tells them
    // apart. Unset is no problem, so the last call can pass a null pointer for the text.
    EXPECT_FALSE(sourceDateOf(std::string("soon"), &problem).has_value());
    EXPECT_EQ(problem,
              "SOURCE_DATE_EPOCH must be a whole number of seconds since 1970, not 'soon'");
    EXPECT_FALSE(sourceDateOf(std::nullopt, nullptr).has_value());
}

}  // namespace
}  // namespace kintaly::shell
