/*
 * Shows the number of persons in the loaded table on a screen of its own and gives the same number
 * as a data row.
 */
#include "trial/trial_screen.hpp"

#include <string>

#include "console/cell_screen.hpp"
#include "loader/person_table.hpp"
#include "screen/screen_kit.hpp"

namespace kintaly::trial {

void showTrial(shell::Session& session) {
    kit::drawBanner(session.screen, loader::titleOf(session.table), "Trial");
    console::locate(session.screen, 8, 5);
    console::printText(session.screen,
                       "Persons in the trial: " + std::to_string(session.table.personTotal));
    kit::pagerPrompt(session.screen);
}

// Reads the same personTotal as showTrial, so screen and data agree.
void trialData(const loader::PersonTable& t, kit::FigureOut& out) {
    kit::figureRows(out, {{"persons", t.personTotal}});
}

}  // namespace kintaly::trial
