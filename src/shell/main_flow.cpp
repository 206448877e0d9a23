#include "shell/main_flow.hpp"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <new>

#include "console/cell_screen.hpp"
#include "console/keyboard.hpp"
#include "kit/screen_kit.hpp"
#include "loader/gedcom_line.hpp"
#include "loader/record_scanner.hpp"
#include "model/birth_range.hpp"
#include "model/calendars.hpp"
#include "model/kinship.hpp"
#include "model/living.hpp"
#include "model/person_table.hpp"
#include "shell/file_summary.hpp"
#include "shell/help_viewer.hpp"
#include "shell/main_menu.hpp"
#include "shell/screen_table.hpp"
#include "text/basic_error.hpp"
#include "text/charset.hpp"
#include "text/number_format.hpp"
#include "text/program_end.hpp"
#include "text/text_file.hpp"

namespace kintaly::shell {

using namespace console;
using namespace text;
using namespace kit;

namespace {

constexpr int progressRow = 10;
constexpr int counterColumn = 40;

void printProgress(Screen& screen, std::string_view label) {
    locate(screen, progressRow, 5);
    setColor(screen, colour::yellow);
    printText(screen, label, Ending::stay);
    setColor(screen, colour::readingBlink);
    printText(screen, "please stand by...", Ending::newline);
    setColor(screen, colour::yellow);
}

// What the load shows on row 10 and the clock, as the loader reports it.
struct LoadScreen {
    Screen& screen;
    // The count last turned into text; -1 is no possible count, so the first report forms its text
    // even when it is 0.
    long long shown = -1;
    std::string counterText;

    void stage(loader::LoadStage stage) {
        switch (stage) {
            case loader::LoadStage::reading:
                printProgress(screen, "Reading Data...");
                break;
            case loader::LoadStage::header:
                locate(screen, progressRow, 5);
                printText(screen, "Reading Header Data...", Ending::newline);
                break;
            case loader::LoadStage::firstPerson:
                beep(screen);
                break;
            case loader::LoadStage::scanning:
                printProgress(screen, "Reading Data......");
                break;
        }
    }
    // Leaves the cursor behind its text and a blinking colour set. This is the kind of state that
    // persons saves and puts back, so whatever is printed next carries on from here.
    void familyReached() {
        setColor(screen, colour::familyBlink);
        locate(screen, progressRow, 5);
        printText(screen, "Analyzing Family Data...", Ending::stay);
        setColor(screen, colour::readingBlink);
    }
    // The counter is printed on each call, but its text is formed again only when the number has
    // changed. The progress hook runs on all calls but the last, and the saved cursor and colour
    // are put back only on a last call whose final line was already reported.
    void persons(long long count, bool last, bool lastLineReported) {
        // A per-line update drew the counter before the last line's own text: the cursor and
        // colour stay where that text left them.
        Screen& s = screen;
        int row = s.row, column = s.column, fg = s.fg, bg = s.bg;
        drawClock(screen);
        if (count != shown) {
            shown = count;
            counterText = numberText(static_cast<double>(count));
        }
        locate(screen, progressRow, counterColumn);
        printText(screen, counterText, Ending::newline);
        if (!last) {
            s.hooks.progress();
        } else if (lastLineReported) {
            s.row = row;
            s.column = column;
            s.fg = fg;
            s.bg = bg;
        }
    }
};

}  // namespace

// Gives loadFile for a name and its own state again after the help, so the prompt is drawn afresh.
// An empty answer gives no state at all, as endProgram leaves by an exception.
FlowState askFileName(Session& session) {
    Screen& screen = session.screen;
    // Set before the line is typed, because it decides the character set of the answer: UTF-8 is
    // kept as it is, while a classic answer goes through fileNameOf first.
    screen.typedUtf8 = session.reading == loader::Reading::structured;
    drawTitleScreen(screen, titleOf(session));
    locate(screen, 10, 5);
    std::string answer = inputLine(screen, "Enter data file name: ? for help, enter to quit");
    // The letters as typed, in the system's set.
    session.fileName = screen.typedUtf8 ? answer : fileNameOf(answer);
    session.typedFileName.clear();  // a typed name is opened as typed
    if (answer == "?") {
        showHelp(session);
        return FlowState::askFileName;
    }
    if (answer.empty()) endProgram();
    return FlowState::loadFile;
}

namespace {

// The literal rules' counting pass: the file's lines and persons, with the clock drawn between.
// Its file (and buffer) is gone before the scan opens the file again.
void countFile(Session& session, const std::string& path) {
    model::PersonTable& t = session.table;
    Screen& screen = session.screen;
    InputFile counted;
    counted.progress = [&screen] { screen.hooks.progress(); };
    openInput(counted, path);
    t.loadedFile = session.fileName;
    t.charset = inputCharset(counted);
    t.lineCount = 0;
    locate(screen, 10, 5);
    printText(screen, "Checking File Size...", Ending::stay);
    setColor(screen, colour::countingBlink);
    printText(screen, "please stand by...", Ending::newline);
    t.personCount = 0;
    Hooks& h = screen.hooks;
    // The literal rules read a first line even from an empty file (error 62).
    int untilDrawn = 1;
    do {
        std::string_view line = readLine(counted);
        ++t.lineCount;
        if (loader::holdsPersonRecord(line)) ++t.personCount;
        // The clock is asked every few thousand lines and after the last: asking it per
        // line cost a third of the pass, and the terminal shows it at a bounded rate anyway.
        if (--untilDrawn == 0) {
            untilDrawn = 2048;
            drawClock(screen);
            h.progress();
        }
    } while (!atEnd(counted));
    drawClock(screen);
}

}  // namespace

FlowState loadFile(Session& session) {
    session.screen.typedUtf8 = session.reading == loader::Reading::structured;
    model::PersonTable& t = session.table;
    Screen& screen = session.screen;
    clearScreen(screen);
    std::string path = resolveFileName(session.fileName, session.typedFileName);
    kit::TitleText title = titleOf(session);
    if (session.reading == loader::Reading::literal) {
        countFile(session, path);
        t.personTotal = t.personCount;
        t.personCount = t.familyLinkCount = t.maleCount = t.femaleCount = t.otherSexCount = 0;
        title = titleOf(session);
    } else {
        // One pass reads the file: its persons are counted as they are read.
        title.fileName = kit::titleOf(session.fileName);
        title.persons = kit::TitleText::notCounted;
        title.utf8 = true;
    }
    setColor(screen, colour::yellow);
    drawTitleScreen(screen, title);
    // Blocks below 32 MB that are freed are kept for the next rather than unmapped and faulted
    // in again: the load and every screen make and free many vectors of a few megabytes.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    readWithProgress(session, t, path);
    t.loadedFile = session.fileName;
    t.loadedPath = path;
    markProbablyLiving(session);
    return FlowState::menuLoop;
}

void readWithProgress(Session& session, model::PersonTable& t, const std::string& path) {
    Screen& screen = session.screen;
    LoadScreen shown{screen, -1, {}};
    loader::readData(
        t, path, session.reading,
        {[&](loader::LoadStage stage) { shown.stage(stage); }, [&] { shown.familyReached(); },
         [&](long long count, bool last, bool reported) { shown.persons(count, last, reported); },
         [&screen] { screen.hooks.progress(); }},
        {.threads = session.threads});
}

void markProbablyLiving(Session& session) {
    if (session.reading == loader::Reading::literal) return;
    ClockReading now = session.sourceDate.value_or(session.screen.hooks.now());
    auto today = static_cast<std::int32_t>(model::gregorianJdn(now.year, now.month, now.day));
    markLiving(session.table, today, session.checkSettings.ranges, session.keepPrivate,
               session.threads);
}

void markLiving(model::PersonTable& t, std::int32_t today, const model::RangeSettings& ranges,
                bool keepPrivate, unsigned threads) {
    t.birthRanges = model::birthRanges(t, ranges, 24, threads);
    model::LivingState state = model::livingState(t, today, t.birthRanges);
    std::vector<bool> kept = keepPrivate ? model::keptPrivate(t, state) : std::vector<bool>{};
    t.living = std::move(state.living);
    t.lifeUnknown = std::move(state.unknown);
    t.livingCount = std::count(t.living.begin(), t.living.end(), true);
    t.unknownCount = std::count(t.lifeUnknown.begin(), t.lifeUnknown.end(), true);
    if (keepPrivate) model::keepPrivate(t, kept);
}

// Only L returns from here. A screen that throws, whether for an error or to end the program,
// breaks out of the loop, and runFlow decides what follows.
FlowState menuLoop(Session& session) {
    for (;;) {
        std::string choice = showMainMenu(session);
        const ScreenRow* entry = screenOfKey(Menu::main, choice, session);
        // Tested before the runner is looked up, because this entry changes the state of the flow
        // instead of running a screen over the loaded file.
        if (entry && entry->entry.key == 'L') return FlowState::askFileName;
        if (Runner run =
                entry ? runnerOf(*entry, session.reading == loader::Reading::literal) : nullptr) {
            run(session);
        } else {
            beep(session.screen);
            printText(session.screen, "Invalid choice...try again...", Ending::newline);
            session.screen.hooks.hold(messageHoldMillis);
        }
    }
}

FlowState handleFailure(Session& session, int code) {
    Screen& screen = session.screen;
    drawFileSummary(session);
    // The name as typed: the default reading shows its own letters, the classic code page 437.
    auto printName = [&](Ending ending, int lastColumn = screenColumns) {
        if (session.reading == loader::Reading::literal)
            printText(screen, screenTextOf(session.fileName), ending);
        else
            kit::printCut(screen, session.fileName, lastColumn, ending);
    };
    // A name mistyped is said so and asked again: "Unable to open NAME", and why after it.
    auto askAgain = [&](std::string_view why, int lastColumn) {
        locate(screen, 10, 5);
        printText(screen, "Unable to open ", Ending::stay);
        printName(why.empty() ? Ending::newline : Ending::stay, lastColumn);
        if (!why.empty()) printText(screen, why, Ending::newline);
        session.screen.hooks.hold(messageHoldMillis);
        return FlowState::askFileName;
    };
    if (code == errorCode::fileNotFound) return askAgain("", screenColumns);
    if (code == errorCode::noTreeInArchive)
        return askAgain(": a zip without a gedcom.ged", screenColumns - 30);
    // A folder, or a folder that is not there, is a name mistyped, as a missing file is.
    if (session.reading == loader::Reading::structured) {
        if (code == errorCode::pathNotFound) return askAgain(": no such folder", screenColumns - 16);
        std::error_code ignored;
        if (code == errorCode::pathFileAccess &&
            std::filesystem::is_directory(
                resolveFileName(session.fileName, session.typedFileName), ignored))
            return askAgain(": it is a folder", screenColumns - 16);
    }
    printNumber(screen, code, Ending::zone);
    printName(Ending::newline);
    printText(screen,
              code == errorCode::outOfMemory ? "Out of memory, ending program."
                                             : "Unexpected error, ending program.",
              Ending::newline);
    endProgram();
}

// The inner handlers turn a failure into the next state: a missing file in loadFile, for example,
// leads to askFileName. The outer one catches ProgramEnd, also when handleFailure throws it from
// inside an inner handler, and is the only way out of the endless loop. The opening help runs
// before the loop, so first still holds when the help closes normally.
int runFlow(Session& session, FlowState first, bool helpFirst) {
    FlowState state = first;
    try {
        try {
            if (helpFirst) showHelp(session);
        } catch (const BasicError& e) {
            state = handleFailure(session, e.code);
        } catch (const std::bad_alloc&) {
            state = handleFailure(session, errorCode::outOfMemory);
        }
        for (;;) {
            try {
                switch (state) {
                    case FlowState::askFileName:
                        state = askFileName(session);
                        break;
                    case FlowState::loadFile:
                        state = loadFile(session);
                        break;
                    case FlowState::menuLoop:
                        state = menuLoop(session);
                        break;
                }
            } catch (const BasicError& e) {
                state = handleFailure(session, e.code);
            } catch (const std::bad_alloc&) {
                // The step that ran out is abandoned and its memory freed with it.
                state = handleFailure(session, errorCode::outOfMemory);
            }
        }
    } catch (const ProgramEnd& end) {
        return end.status;
    }
}

}  // namespace kintaly::shell
