// kintaly: statistics and listings from a GEDCOM file on an 80 x 25 colour text screen.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/terminal.hpp"
#include "loader/person_table.hpp"
#include "shell/help_viewer.hpp"
#include "shell/print_mode.hpp"
#include "screen/screen_kit.hpp"
#include "shell/startup.hpp"

namespace {

const char* const usage =
    "Usage: kintaly [--classic] [FILE | ?]\n"
    "Statistics and listings from a GEDCOM file on an 80 x 25 colour text screen.\n"
    "\n"
    "  FILE       the GEDCOM file to read; without it the program asks for one\n"
    "  ?          show the help text first\n"
    "  --classic  read the file by the literal rules of the first versions (fixed positions,\n"
    "             substrings, years from the last four characters), for comparing with old\n"
    "             printouts; without it records, events, names and links are read by their\n"
    "             structure and dates by the GEDCOM date grammar\n"
    "\n"
    "Usage: kintaly --print WHAT FILE [--color] [--classic]\n"
    "Writes every page of one screen as text to standard output, with no terminal needed.\n"
    "WHAT is summary, age, marriage, months, families, names, help, record=N (the record\n"
    "of number N) or search=F:TEXT (field F: 1 surname, 2 given name, 3 birth date,\n"
    "4 marriage date, 5 death date). Pages are separated by a form feed. --color adds\n"
    "ANSI colours, for viewing with less -R.\n"
    "\n"
    "  -h, --help     this text\n"
    "      --version  the program's version\n";

std::string programFolder() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    std::string p(path, static_cast<std::size_t>(n));
    return p.substr(0, p.rfind('/') + 1);
}

// Output that was not written is an error: the last buffered bytes and the close are checked.
int closeOutput() {
    errno = 0;
    if (std::ferror(stdout) || std::fclose(stdout) != 0)
        return kintaly::shell::writeFailed(errno, stderr);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kintaly;
    // --classic may stand anywhere; the other words keep their order.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--classic") == 0) {
            loader::readingRule() = loader::Reading::literal;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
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
    auto& places = shell::helpFilePlaces();
    places = {"kintaly.hlp"};
    if (std::string folder = programFolder(); !folder.empty()) {
        places.push_back(folder + "kintaly.hlp");
        places.push_back(folder + "../share/kintaly/kintaly.hlp");
    }
    places.push_back(KINTALY_DATADIR "/kintaly.hlp");

    if (argc > 1 && std::strcmp(argv[1], "--print") == 0) {
        int status = shell::runPrintMode(argc - 2, argv + 2, stdout, stderr);
        return status != 0 ? status : closeOutput();
    }

    if (std::string problem = console::terminal::start(); !problem.empty()) {
        std::fprintf(stderr, "kintaly: %s\n", problem.c_str());
        return 2;
    }
    int status =
        shell::startProgram(shell::commandTail(argc, argv), shell::commandTail(argc, argv, true));
    console::terminal::stop();
    return status;
}
