#include "shell/main_flow.hpp"

#include <new>

#include "console/basic_error.hpp"
#include "console/cell_screen.hpp"
#include "console/charset.hpp"
#include "console/keyboard.hpp"
#include "console/number_format.hpp"
#include "console/text_file.hpp"
#include "loader/gedcom_line.hpp"
#include "loader/person_table.hpp"
#include "loader/record_scanner.hpp"
#include "screen/screen_kit.hpp"
#include "shell/file_summary.hpp"
#include "shell/help_viewer.hpp"
#include "shell/main_menu.hpp"

namespace kintaly::shell {

using namespace console;
using namespace kit;

kit::TitleText titleOfTheLoadedFile() {
    const loader::PersonTable& t = loader::table();
    if (loader::readingRule() == loader::Reading::literal)
        return {screenTextOf(loader::inputFileName()), t.personTotal};
    std::string_view name = t.loadedFile;
    if (std::size_t slash = name.rfind('/'); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    return {screenTextOf(name).substr(0, 15), t.personTotal};
}

void installTitle() {
    titleSource() = titleOfTheLoadedFile;
}

namespace {

constexpr int progressRow = 10;
constexpr int counterColumn = 40;

void printProgress(std::string_view label) {
    locate(progressRow, 5);
    setColor(colour::yellow);
    printText(label, Ending::stay);
    setColor(colour::readingBlink);
    printText("please stand by...", Ending::newline);
    setColor(colour::yellow);
}

// What the load shows on row 10 and the clock, as the loader reports it.
struct LoadScreen {
    long long shown = -1;
    std::string counterText;

    void stage(loader::LoadStage stage) {
        switch (stage) {
            case loader::LoadStage::reading:
                printProgress("Reading Data...");
                break;
            case loader::LoadStage::header:
                locate(progressRow, 5);
                printText("Reading Header Data...", Ending::newline);
                break;
            case loader::LoadStage::firstPerson:
                beep();
                break;
            case loader::LoadStage::scanning:
                printProgress("Reading Data......");
                break;
        }
    }
    void familyReached() {
        setColor(colour::familyBlink);
        locate(progressRow, 5);
        printText("Analyzing Family Data...", Ending::stay);
        setColor(colour::readingBlink);
    }
    void persons(long long count, bool last, bool lastLineReported) {
        // A per-line update drew the counter before the last line's own text: the cursor and
        // colour stay where that text left them.
        Screen& s = screen();
        int row = s.row, column = s.column, fg = s.fg, bg = s.bg;
        drawClock();
        if (count != shown) {
            shown = count;
            counterText = numberText(static_cast<double>(count));
        }
        locate(progressRow, counterColumn);
        printText(counterText, Ending::newline);
        if (!last) {
            hooks().progress();
        } else if (lastLineReported) {
            s.row = row;
            s.column = column;
            s.fg = fg;
            s.bg = bg;
        }
    }
};

}  // namespace

FlowState askFileName() {
    drawTitleScreen();
    locate(10, 5);
    std::string answer = inputLine("Enter data file name: ? for help, enter to quit");
    loader::inputFileName() = fileNameOf(answer);  // the letters as typed, in the system's set
    preferSpelling({});                            // a typed name is opened as typed
    if (answer == "?") {
        showHelp();
        return FlowState::askFileName;
    }
    if (answer.empty()) endProgram();
    return FlowState::loadFile;
}

FlowState loadFile() {
    loader::PersonTable& t = loader::table();
    clearScreen();
    openInput(loader::inputFileName());
    t.loadedFile = loader::inputFileName();
    t.charset = inputCharset();
    t.lineCount = 0;
    locate(10, 5);
    printText("Checking File Size...", Ending::stay);
    setColor(colour::countingBlink);
    printText("please stand by...", Ending::newline);
    t.personCount = 0;
    Hooks& h = hooks();
    bool literal = loader::readingRule() == loader::Reading::literal;
    if (!literal) {
        // A buffer's worth of lines at a time, drawing the clock between. A person's line is
        // ASCII, so the bytes need no converting.
        auto count = [&t](std::string_view line) {
            ++t.lineCount;
            if (loader::opensPersonRecord(line)) ++t.personCount;
        };
        while (readSomeLines(count, false)) {
            drawClock();
            h.progress();
        }
        drawClock();
    } else {  // the literal rules read a first line even from an empty file (error 62)
        int untilDrawn = 1;
        do {
            std::string_view line = readLine();
            ++t.lineCount;
            if (loader::holdsPersonRecord(line)) ++t.personCount;
            // The clock is asked every few thousand lines and after the last: asking it per
            // line cost a third of the pass, and the terminal shows it at a bounded rate anyway.
            if (--untilDrawn == 0) {
                untilDrawn = 2048;
                drawClock();
                h.progress();
            }
        } while (!atEnd());
        drawClock();
    }
    closeInput();
    t.personTotal = t.personCount;
    t.personCount = t.familyLinkCount = t.maleCount = t.femaleCount = 0;
    setColor(colour::yellow);
    drawTitleScreen();
    LoadScreen shown;
    loader::readData(
        t, loader::inputFileName(), loader::readingRule(),
        {[&](loader::LoadStage stage) { shown.stage(stage); }, [&] { shown.familyReached(); },
         [&](long long count, bool last, bool reported) { shown.persons(count, last, reported); }});
    return FlowState::menuLoop;
}

FlowState menuLoop() {
    for (;;) {
        std::string choice = showMainMenu();
        const MenuEntry* entry = findMenuEntry(choice);
        if (entry && entry->key == 'L') return FlowState::askFileName;
        if (entry && entry->run) {
            entry->run(loader::table());
        } else {
            beep();
            printText("Invalid choice...try again...", Ending::newline);
            hooks().hold(messageHoldMillis);
        }
    }
}

FlowState handleFailure(int code) {
    closeInput();  // the abandoned step may have left the file open
    drawFileSummary();
    if (code == errorCode::fileNotFound) {
        locate(10, 5);
        printText("Unable to open ", Ending::stay);
        printText(screenTextOf(loader::inputFileName()), Ending::newline);
        hooks().hold(messageHoldMillis);
        return FlowState::askFileName;
    }
    printNumber(code, Ending::zone);
    printText(screenTextOf(loader::inputFileName()), Ending::newline);
    printText(code == errorCode::outOfMemory ? "Out of memory, ending program."
                                             : "Unexpected error, ending program.",
              Ending::newline);
    endProgram();
}

int runFlow(FlowState first, bool helpFirst) {
    FlowState state = first;
    try {
        try {
            if (helpFirst) showHelp();
        } catch (const BasicError& e) {
            state = handleFailure(e.code);
        } catch (const std::bad_alloc&) {
            state = handleFailure(errorCode::outOfMemory);
        }
        for (;;) {
            try {
                switch (state) {
                    case FlowState::askFileName:
                        state = askFileName();
                        break;
                    case FlowState::loadFile:
                        state = loadFile();
                        break;
                    case FlowState::menuLoop:
                        state = menuLoop();
                        break;
                }
            } catch (const BasicError& e) {
                state = handleFailure(e.code);
            } catch (const std::bad_alloc&) {
                // The step that ran out is abandoned and its memory freed with it.
                state = handleFailure(errorCode::outOfMemory);
            }
        }
    } catch (const ProgramEnd& end) {
        closeInput();
        return end.status;
    }
}

}  // namespace kintaly::shell
