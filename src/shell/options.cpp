/*
 * Turns the command line and the environment into plain values for the start-up. parseOptions
 * works in two passes: the first takes out the options that may stand anywhere, the second reads
 * those of --print from what is left. A bad command line comes back as a message and a number in
 * the refusal, beside options filled only so far. environmentOf keeps the epoch text unchecked;
 * sourceDateOf checks it and makes the date.
 */
#include "shell/options.hpp"

#include <ctime>
#include <string_view>

#include "text/parallel_tasks.hpp"
#include "text/text_ops.hpp"

namespace kintaly::shell {

namespace {

// "--format tsv" or "--format=tsv": the value, moving i past it; nullopt for another word.
std::optional<std::string> valueOf(const std::vector<std::string>& args, std::size_t& i,
                                   std::string_view option, bool& missing) {
    // With option "--format", "--format=tsv" gives "tsv", "--format=" gives an empty value, and
    // "--formats" is another word, since its character 8 is not '='.
    const std::string& word = args[i];
    if (word == option) {
        if (i + 1 == args.size()) {
            missing = true;
            return std::nullopt;
        }
        // The next word is the value whatever it looks like: "--check --classic" makes "--classic"
        // the setting.
        return args[++i];
    }
    if (word.size() > option.size() && word.starts_with(option) && word[option.size()] == '=')
        return word.substr(option.size() + 1);
    return std::nullopt;
}

constexpr std::string_view printUsage =
    "usage: kintaly --print WHAT FILE [--color] [--classic] [--format tsv|json|html] (see kintaly "
    "--help)";

}  // namespace

Options parseOptions(const std::vector<std::string>& args, Refusal& refusal) {
    Options o;
    refusal = {};
    // The options that stand anywhere, taken out first; the other words keep their order.
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        bool missing = false;
        if (args[i] == "--classic") {
            o.reading = loader::Reading::literal;
        } else if (args[i] == "--private") {
            o.keepPrivate = true;
        } else if (std::optional<std::string> setting = valueOf(args, i, "--check", missing)) {
            o.checks.push_back(*setting);
        } else if (missing) {
            refusal = {"--check needs a setting, CODE=VALUE", 2};
            return o;
        } else {
            rest.push_back(args[i]);
        }
    }
    // A view into rest[0], so it must not be read once rest is moved into the words.
    std::string_view first = rest.empty() ? std::string_view{} : std::string_view(rest[0]);
    // Help and version are answered before the options are checked against each other, so
    // "--classic --private --help" still shows the help.
    if (first == "--help" || first == "-h") {
        o.command = Command::help;
        return o;
    }
    if (first == "--version") {
        o.command = Command::version;
        return o;
    }
    if (first == "--list-screens" || first == "--list-checks") {  // hidden: for the completion
        o.command = first == "--list-screens" ? Command::listScreens : Command::listChecks;
        return o;
    }
    if (o.keepPrivate && o.reading == loader::Reading::literal) {
        refusal = {"--private needs the default reading, not --classic", 2};
        return o;
    }
    // Without --print the remaining words are handed on unexamined and in order, unknown options
    // among them.
    if (first != "--print") {
        o.words = std::move(rest);
        return o;
    }
    o.command = Command::print;
    for (std::size_t i = 1; i < rest.size(); ++i) {
        bool missing = false;
        if (rest[i] == "--color" || rest[i] == "--colour") {
            o.colour = true;
        } else if (rest[i] == "--hide-checked") {
            o.hideChecked = true;
        } else if (std::optional<std::string> format = valueOf(rest, i, "--format", missing)) {
            o.format = *format;
        } else {
            o.words.push_back(rest[i]);  // a last --format alone too: the usage says why
        }
    }
    // An unknown option was kept as a word, so "--print WHAT FILE --other" counts three and gets
    // the usage.
    if (o.words.size() != 2)
        refusal = {std::string(printUsage), 1};
    else if (o.format && *o.format != "tsv" && *o.format != "json" && *o.format != "html")
        refusal = {
            "--format takes tsv, json or html, not '" + text::escapedControls(*o.format) + "'", 1};
    return o;
}

// The lookup returns null for an unset variable. An empty epoch is kept, for sourceDateOf to
// refuse, while an empty folder variable counts as unset.
Environment environmentOf(const std::function<const char*(const char*)>& variable) {
    Environment e;
    if (const char* epoch = variable("SOURCE_DATE_EPOCH")) e.sourceDateEpoch = epoch;
    if (const char* config = variable("XDG_CONFIG_HOME"); config && *config)
        e.checksConf = std::string(config) + "/kintaly/checks.conf";
    else if (const char* home = variable("HOME"); home && *home)
        e.checksConf = std::string(home) + "/.config/kintaly/checks.conf";
    // A base folder of the XDG rules is an absolute path; a relative one is ignored.
    if (const char* state = variable("XDG_STATE_HOME"); state && *state == '/')
        e.stateFolder = std::string(state) + "/kintaly";
    else if (const char* home = variable("HOME"); home && *home == '/')
        e.stateFolder = std::string(home) + "/.local/state/kintaly";
    e.threads = text::threadsOffered(variable("KINTALY_THREADS"));
    return e;
}

std::optional<console::ClockReading> sourceDateOf(const std::optional<std::string>& text,
                                                  std::string* problem) {
    // An unset date is no error: problem stays untouched, which tells this nullopt from the one
    // for bad text.
    if (!text) return std::nullopt;
    std::string_view digits(*text);
    long long seconds = 0;
    // Twelve digits always fit a long long, so stoll cannot throw; the digit test also bars the
    // signs and spaces it would accept.
    bool whole = !digits.empty() && digits.size() <= 12 &&
                 digits.find_first_not_of("0123456789") == std::string_view::npos;
    if (whole) seconds = std::stoll(std::string(digits));
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    // Twelve digits can still pass the year 9999: 253402300799 is its last second, and one more is
    // refused.
    if (!whole || !gmtime_r(&t, &utc) || utc.tm_year + 1900 > 9999) {
        if (problem)
            *problem = "SOURCE_DATE_EPOCH must be a whole number of seconds since 1970, not '" +
                       std::string(digits) + "'";
        return std::nullopt;
    }
    // tm counts years from 1900 and months from 0: "86400" has tm_year 70, tm_mon 0 and tm_mday 2,
    // giving 1970, 1, 2.
    return console::ClockReading{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                                 utc.tm_hour,        utc.tm_min,     utc.tm_sec};
}

}  // namespace kintaly::shell
