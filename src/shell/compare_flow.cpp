/*
 * Compares the open tree with a second one, either in a dialogue on the screen or as rows for a
 * data request. Both ways fill a second PersonTable, mark its living persons if privacy is on, and
 * only then call compareTrees, so the comparison works on a marked table. In the dialogue, help
 * and a failed read lead back to the question, while an empty name or a finished comparison ends
 * it.
 */
#include "shell/compare_flow.hpp"

#include <filesystem>

#include "browse/compare_view.hpp"
#include "browse/record_family.hpp"
#include "console/keyboard.hpp"
#include "kit/screen_kit.hpp"
#include "loader/record_scanner.hpp"
#include "model/calendars.hpp"
#include "model/tree_comparison.hpp"
#include "reports/check_kinds.hpp"
#include "shell/help_viewer.hpp"
#include "shell/main_flow.hpp"
#include "shell/main_menu.hpp"
#include "text/basic_error.hpp"
#include "text/file_names.hpp"

namespace kintaly::shell {

using namespace console;
namespace colour = kit::colour;

void runComparison(Session& session) {
    Screen& screen = session.screen;
    for (;;) {
        clearScreen(screen);
        setColor(screen, colour::yellow);
        kit::drawTitleScreen(screen, titleOf(session));
        locate(screen, 10, 5);
        std::string name = inputLine(screen, "Compare with file: ? for help, enter to leave");
        if (name.empty()) return;
        if (name == "?") {
            showHelp(session);
            continue;
        }
        // Declared inside the loop, so that a new attempt starts with an empty table and not with
        // what a failed read left behind.
        model::PersonTable other;
        try {
            clearScreen(screen);
            kit::TitleText title = kit::titleOf(session.table);
            title.fileName = kit::titleOf(name);
            // The title still shows the open tree's details apart from the name; the other file's
            // persons are not known before it is read.
            title.persons = kit::TitleText::notCounted;
            kit::drawTitleScreen(screen, title);
            readWithProgress(session, other, text::resolveFileName(name));
        } catch (const text::BasicError& e) {
            // The tree open now stays: the name is said and asked again.
            locate(screen, 10, 5);
            printText(screen, "Unable to open ", Ending::stay);
            kit::printCut(screen, name, screenColumns - 14, Ending::stay);
            // A file not found needs no code, as the message says enough; other errors add their
            // number, as in " (error 53)".
            printText(screen,
                      e.code == text::errorCode::fileNotFound
                          ? std::string()
                          : " (error " + std::to_string(e.code) + ")",
                      Ending::newline);
            screen.hooks.hold(messageHoldMillis);
            continue;
        }
        other.loadedFile = name;
        // The other file's living are kept private as this tree's are.
        if (session.keepPrivate) {
            // A source date set in the session takes the place of the clock, so the same date
            // gives the same day number whenever this runs.
            ClockReading now = session.sourceDate.value_or(screen.hooks.now());
            markLiving(other,
                       static_cast<std::int32_t>(model::gregorianJdn(now.year, now.month, now.day)),
                       session.checkSettings.ranges, true, session.threads);
        }
        model::TreeComparison comparison =
            model::compareTrees(session.table, other, session.threads);
        std::string shown = std::filesystem::path(name).filename().string();
        browse::showComparison(screen, session.table, other, shown, comparison,
                               recordOpener(session), [&](long long slot) {
                                   // Slots run from 1 to personTotal inclusive. Any other number
                                   // returns false without opening a record.
                                   if (slot < 1 || slot > other.personTotal) return false;
                                   browse::openRecord(screen, other, slot);
                                   return true;
                               });
        return;
    }
}

void comparisonFigures(const DataRequest& request, const model::PersonTable& t, FigureOut& out) {
    // Stays empty when the request brings its own table. It is declared outside the if because
    // `other` may refer to it until the end of the function.
    model::PersonTable read;
    // Nothing here catches a failed read, unlike in runComparison: the exception goes on to the
    // caller.
    if (!request.otherTable)
        loader::readData(read, text::resolveFileName(request.otherFile),
                         loader::Reading::structured, {}, {.threads = request.threads});
    // A reference and not a copy, so markLiving below changes the request's own table where one
    // was given.
    model::PersonTable& other = request.otherTable ? *request.otherTable : read;
    const reports::CheckSettings& settings = checkSettingsOf(request);
    if (request.keepPrivate)
        markLiving(other, request.today, settings.ranges, true, request.threads);
    browse::comparisonData(t, other, model::compareTrees(t, other, request.threads), out);
}

}  // namespace kintaly::shell
