#pragma once
// The command line and the environment, each read once: main reads them, everything below is
// given what they say.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/keyboard.hpp"
#include "loader/record_scanner.hpp"
#include "model/person_table.hpp"

namespace kintaly::shell {

enum class Command : std::uint8_t { screens, help, version, listScreens, listChecks, print };

struct Options {
    Command command = Command::screens;
    loader::Reading reading = loader::Reading::structured;  // --classic
    bool keepPrivate = false;                               // --private
    std::vector<std::string> checks;  // --check CODE=VALUE, in order (after checks.conf)
    // The file name's words for the screens (joined by blanks, as the first versions took the
    // command tail), or WHAT and FILE for --print.
    std::vector<std::string> words;
    // Print mode only.
    bool colour = false;                // --color
    bool hideChecked = false;           // --hide-checked
    std::optional<std::string> format;  // --format tsv|json
};

// What a command line cannot be, said with the status to end with; empty when it can.
struct Refusal {
    std::string message;  // without "kintaly: "
    int status = 0;
};

// The words after the program's name. --classic, --private and --check stand anywhere; --help,
// -h, --version, --list-screens and --print only first; print mode takes --color, --format and
// --hide-checked among its words, which must be WHAT and FILE.
Options parseOptions(const std::vector<std::string>& args, Refusal& refusal);

// What the environment says, read once by main.
struct Environment {
    std::optional<std::string> sourceDateEpoch;  // SOURCE_DATE_EPOCH as set
    std::string checksConf;  // $XDG_CONFIG_HOME/kintaly/checks.conf, else under ~/.config
    // $XDG_STATE_HOME/kintaly, else ~/.local/state/kintaly: the checks' marks of a tree whose
    // folder takes no new file.
    std::string stateFolder;
    unsigned threads = 1;  // KINTALY_THREADS, else every core
};
// From a lookup of variables (std::getenv in main; a table in the tests).
Environment environmentOf(const std::function<const char*(const char*)>& variable);

// SOURCE_DATE_EPOCH as a time in UTC: nullopt when unset; a problem when it is no whole number
// of seconds since 1970 within the years 1970-9999.
std::optional<console::ClockReading> sourceDateOf(const std::optional<std::string>& text,
                                                  std::string* problem);

}  // namespace kintaly::shell
