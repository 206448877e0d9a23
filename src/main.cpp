// kintaly: statistics and listings from a GEDCOM file on an 80 x 25 colour text screen.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/terminal.hpp"
#include "loader/person_table.hpp"
#include "screen/screen_kit.hpp"
#include "shell/print_mode.hpp"
#include "shell/program.hpp"
#include "shell/screen_table.hpp"
#include "shell/startup.hpp"
#include "text/charset.hpp"
#include "text/safe_files.hpp"
#include "text/text_ops.hpp"

namespace {

std::string programFolder() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    std::string p(path, static_cast<std::size_t>(n));
    return p.substr(0, p.rfind('/') + 1);
}

// The settings of the data checks: the user's checks.conf, when there is one (a link to it is
// followed: settings are often linked from a folder of their own). Empty when taken, else what
// to say and whether it ends the run: a file that is not a regular one is said and left out, one
// too large to be read whole is refused, never cut.
struct ConfProblem {
    std::string text;
    bool fatal = false;
};
ConfProblem readChecksConf(kintaly::reports::CheckSettings& settings) {
    using namespace kintaly;
    std::string path;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        path = std::string(config) + "/kintaly/checks.conf";
    else if (const char* home = std::getenv("HOME"); home && *home)
        path = std::string(home) + "/.config/kintaly/checks.conf";
    if (path.empty()) return {};
    constexpr std::size_t largest = 1 << 20;
    text::BoundedFile file = text::readBoundedFile(path, largest, true);
    std::string shown = text::escapedControls(path);
    switch (file.state) {
        case text::FileState::missing:
            return {};
        case text::FileState::read:
            break;
        case text::FileState::tooLarge:
            return {shown + ": " + text::fileStateText(file.state, largest), true};
        default:
            return {shown + ": " + text::fileStateText(file.state, largest) + "; ignored", false};
    }
    std::string why = reports::readCheckSettings(file.text, settings);
    return {why.empty() ? why : shown + ": " + why, true};
}

// Output that was not written is an error: the last buffered bytes and the close are checked.
int closeOutput() {
    errno = 0;
    if (std::ferror(stdout) || std::fclose(stdout) != 0)
        return kintaly::shell::writeFailed(errno, stderr);
    return 0;
}

// Ends the process without freeing the table: the system takes its memory back at once, where
// freeing a large table piece by piece took a twentieth of the run. Output is flushed first.
[[noreturn]] void quickExit(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kintaly;
    shell::Session session;
    // --classic, --private and --check may stand anywhere; the other words keep their order.
    std::vector<const char*> checks;  // applied after checks.conf, once --help and the like are out
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* setting = nullptr;
        if (std::strcmp(argv[i], "--classic") == 0) {
            session.reading = loader::Reading::literal;
        } else if (std::strcmp(argv[i], "--private") == 0) {
            session.keepPrivate = true;
        } else if (std::strcmp(argv[i], "--check") == 0) {
            if (i + 1 == argc) {
                std::fputs("kintaly: --check needs a setting, CODE=VALUE\n", stderr);
                return 2;
            }
            setting = argv[++i];
        } else if (std::strncmp(argv[i], "--check=", 8) == 0) {
            setting = argv[i] + 8;
        } else {
            argv[kept++] = argv[i];
        }
        if (setting) checks.push_back(setting);
    }
    argc = kept;
    argv[argc] = nullptr;
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(shell::usageText().c_str(), stdout);
        return closeOutput();
    }
    // Hidden: the print-mode names, one a line ("record=" for record=N), for the bash completion.
    if (argc > 1 && std::strcmp(argv[1], "--list-screens") == 0) {
        for (const shell::ScreenRow& row : shell::screenTable()) {
            if (row.printName.empty()) continue;
            bool takesValue = row.printName.find('=') != std::string_view::npos;
            std::printf("%s%s\n", std::string(shell::plainName(row.printName)).c_str(),
                        takesValue ? "=" : "");
        }
        return closeOutput();
    }
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf(
            "kintaly %s\n",
            std::string(kit::programTitle.substr(kit::programTitle.rfind(' ') + 1)).c_str());
        return closeOutput();
    }

    // The current folder, beside the program (the build tree), the data folder of the prefix the
    // program is installed under (wherever that is), and the configured one.
    auto& places = session.helpPlaces;
    if (std::string folder = programFolder(); !folder.empty()) {
        places.push_back(folder + "kintaly.hlp");
        places.push_back(folder + "../share/kintaly/kintaly.hlp");
    }
    places.push_back(KINTALY_DATADIR "/kintaly.hlp");

    if (session.keepPrivate && session.reading == loader::Reading::literal) {
        std::fputs("kintaly: --private needs the default reading, not --classic\n", stderr);
        return 2;
    }
    if (ConfProblem conf = readChecksConf(session.checkSettings); !conf.text.empty()) {
        std::fprintf(stderr, "kintaly: %s\n", conf.text.c_str());
        if (conf.fatal) return 2;
    }
    for (const char* setting : checks)
        if (std::string why = session.checkSettings.set(setting); !why.empty()) {
            std::fprintf(stderr, "kintaly: --check %s: %s\n",
                         text::escapedControls(setting).c_str(), why.c_str());
            return 2;
        }
    if (argc > 1 && std::strcmp(argv[1], "--print") == 0) {
        int status = shell::runPrintMode(session, argc - 2, argv + 2, stdout, stderr);
        quickExit(status != 0 ? status : closeOutput());
    }

    if (std::string problem = console::terminal::start(session.screen); !problem.empty()) {
        std::fprintf(stderr, "kintaly: %s\n", problem.c_str());
        return 2;
    }
    // The name in capitals, as the text consoles of the first versions showed it: with the
    // classic rules the ASCII letters only, as they did; else every letter.
    std::string typed = shell::commandTail(argc, argv, true);
    std::string shown = session.reading == loader::Reading::literal ? shell::commandTail(argc, argv)
                                                                    : text::capitalLetters(typed);
    int status = shell::startProgram(session, shown, typed);
    console::terminal::stop();
    quickExit(status);
}
