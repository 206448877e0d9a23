/*
 * Turns the arguments and the environment into a session and the first state of the main flow, and
 * writes the answers to the options that only inform. The arguments are joined into one tail and
 * words are cut out of it again, so an argument with a blank inside counts as several words.
 * Settings go in from checks.conf first and --check after it, and a refusal hands its text and
 * exit status back to the caller instead of ending the process here. The flow asks for a file name
 * when the tail has no word or starts with the word "?", and otherwise loads the named file.
 */
#include "shell/startup.hpp"

#include <unistd.h>

#include <cerrno>
#include <climits>

#include "console/cell_screen.hpp"
#include "console/keyboard.hpp"
#include "kit/screen_kit.hpp"
#include "model/person_table.hpp"
#include "reports/check_kinds.hpp"
#include "shell/main_flow.hpp"
#include "shell/print_mode.hpp"
#include "shell/program.hpp"
#include "shell/screen_table.hpp"
#include "text/safe_files.hpp"
#include "text/text_file.hpp"
#include "text/text_ops.hpp"

namespace kintaly::shell {

using namespace console;
using namespace text;
using namespace kit;

// Joins from index 1, since index 0 is the program's own name: the arguments my and file.ged give
// MY FILE.GED, or my file.ged with asTyped.
std::string commandTail(int argc, const char* const* argv, bool asTyped) {
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) tail += ' ';
        tail += argv[i];
    }
    // Tabs and trailing blanks stay, and commandWord passes over them. A tail that is empty or all
    // blanks gives npos, at which substr would throw.
    std::size_t start = tail.find_first_not_of(' ');
    std::string_view kept =
        start == std::string::npos ? std::string_view{} : std::string_view(tail).substr(start);
    return asTyped ? std::string(kept) : upperCase(kept);
}

std::string commandTail(const std::vector<std::string>& words, bool asTyped) {
    // The first element only fills the place of the program's name, which the other overload
    // skips. The pointers borrow from words, which outlives the call.
    std::vector<const char*> argv{"kintaly"};
    for (const std::string& w : words) argv.push_back(w.c_str());
    return commandTail(static_cast<int>(argv.size()), argv.data(), asTyped);
}

int writeInformation(Command command, std::FILE* out, std::FILE* err) {
    if (command == Command::help) std::fputs(usageText().c_str(), out);
    // The version is what follows the last blank of the title. Without a blank, npos + 1 wraps to
    // 0 and the whole title is written.
    if (command == Command::version)
        std::fprintf(out, "kintaly %s\n",
                     std::string(programTitle.substr(programTitle.rfind(' ') + 1)).c_str());
    if (command == Command::listScreens) {  // one a line, "record=" for record=N
        for (const ScreenRow& row : screenTable()) {
            if (row.printName.empty()) continue;
            bool takesValue = row.printName.find('=') != std::string_view::npos;
            std::fprintf(out, "%s%s\n", std::string(plainName(row.printName)).c_str(),
                         takesValue ? "=" : "");
        }
    }
    if (command == Command::listChecks) {  // "CODE=" a line, then about-years=
        // The cast needs the kinds to be numbered from 0 to checkKinds - 1 without a gap.
        for (std::size_t k = 0; k < reports::checkKinds; ++k)
            std::fprintf(
                out, "%s=\n",
                std::string(reports::kindInfo(static_cast<reports::CheckKind>(k)).code).c_str());
        std::fputs("about-years=\n", out);
    }
    // This closes out, so the caller must not write to it afterwards.
    return closeOutput(out, err);
}

int closeOutput(std::FILE* out, std::FILE* err) {
    // Cleared so that an earlier write failure, which ferror reports without a number, is not
    // given the errno of some unrelated call. The close is tested too, because it flushes the last
    // buffered bytes and may be the first to meet a full disk.
    errno = 0;
    if (std::ferror(out) || std::fclose(out) != 0) return writeFailed(errno, err);
    return 0;
}

namespace {

// The settings of checks.conf into `settings`: a problem to say, and whether it ends the run.
Refusal readChecksConf(const std::string& path, reports::CheckSettings& settings, std::FILE* err) {
    if (path.empty()) return {};
    constexpr std::size_t largest = 1 << 20;
    BoundedFile file = readBoundedFile(path, largest, true);
    std::string shown = escapedControls(path);
    switch (file.state) {
        case FileState::missing:
            return {};
        case FileState::read:
            break;
        case FileState::tooLarge:
            return {shown + ": " + fileStateText(file.state, largest), 2};
        // Anything else that cannot be read as a file is said on err but does not stop the run,
        // unlike a file that is too large or holds a bad setting.
        default:
            std::fprintf(err, "kintaly: %s: %s; ignored\n", shown.c_str(),
                         fileStateText(file.state, largest).c_str());
            return {};
    }
    std::string why = reports::readCheckSettings(file.text, settings);
    return why.empty() ? Refusal{} : Refusal{shown + ": " + why, 2};
}

}  // namespace

// A program at /usr/bin/kintaly gives the folder /usr/bin/, then /usr/bin/kintaly.hlp and
// /usr/bin/../share/kintaly/kintaly.hlp. When the link cannot be read, only the configured folder
// is added.
void addHelpPlaces(Session& session) {
    std::string programFolder;
    char path[PATH_MAX];
    if (ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1); n > 0) {
        // readlink writes no closing NUL, so the length it returns must be used.
        programFolder.assign(path, static_cast<std::size_t>(n));
        programFolder.erase(programFolder.rfind('/') + 1);
    }
    // The current folder, beside the program (the build tree), the data folder of the prefix the
    // program is installed under (wherever that is), and the configured one.
    if (!programFolder.empty()) {
        session.helpPlaces.push_back(programFolder + "kintaly.hlp");
        session.helpPlaces.push_back(programFolder + "../share/kintaly/kintaly.hlp");
    }
    session.helpPlaces.push_back(KINTALY_DATADIR "/kintaly.hlp");
}

Refusal prepareSession(Session& session, const Options& options, const Environment& environment,
                       std::FILE* err) {
    session.reading = options.reading;
    session.keepPrivate = options.keepPrivate;
    session.hideChecked = options.hideChecked;
    session.checkMarks.stateFolder = environment.stateFolder;
    session.threads = environment.threads;
    session.checkSettings.threads = environment.threads;
    // A bad date is only noted in the session here; it does not cause a refusal.
    session.sourceDate = sourceDateOf(environment.sourceDateEpoch, &session.sourceDateProblem);
    if (Refusal r = readChecksConf(environment.checksConf, session.checkSettings, err); r.status)
        return r;
    // Stops at the first bad setting; those before it are already applied.
    for (const std::string& setting : options.checks)
        if (std::string why = session.checkSettings.set(setting); !why.empty())
            return {"--check " + escapedControls(setting) + ": " + why, 2};
    return {};
}

// For "A.GED B", word 1 gives {1, "A.GED"}, word 2 gives {2, "B"} and word 3 gives {2, ""}. The
// count therefore reaches wantedWord just when that word exists.
std::pair<int, std::string> commandWord(std::string_view tail, int wantedWord) {
    int wordsSeen = 0;
    std::string word;
    bool inside = false;
    for (char c : tail) {
        if (c == ' ' || c == '\t') {
            inside = false;
            continue;
        }
        if (!inside) {
            if (wordsSeen == wantedWord) break;
            ++wordsSeen;
            inside = true;
        }
        if (wordsSeen == wantedWord) word += c;
    }
    return {wordsSeen, word};
}

int startProgram(Session& session, std::string_view tail, std::string_view typedTail) {
    Screen& screen = session.screen;
    // The hook keeps a reference to the session's screen, so it must not run after the session is
    // gone.
    screen.hooks.idle = [&screen] { tickClock(screen); };  // the clock runs while a line is typed
    setColor(screen, colour::yellow, colour::blue);
    clearScreen(screen);
    auto [wordsSeen, word] = commandWord(tail, 1);
    if (wordsSeen == 0) return runFlow(session, FlowState::askFileName);
    session.fileName = word;
    // Capitals move no blanks, so the first word of both tails is the same name. Without a
    // typedTail this is empty.
    session.typedFileName = commandWord(typedTail, 1).second;
    if (word == "?") return runFlow(session, FlowState::askFileName, true);
    return runFlow(session, FlowState::loadFile);
}

}  // namespace kintaly::shell
