/*
 * Draws the trial screen and supplies its one figure, with both functions reading personTotal so
 * that the printed count and the reported one share a source.
 */
#include "trial/trial_screen.hpp"

#include <string>

#include "console/cell_screen.hpp"
#include "kit/screen_kit.hpp"
#include "model/person_table.hpp"

namespace kintaly::trial {

void showTrial(shell::Session& session) {
    kit::drawBanner(session.screen, kit::titleOf(session.table), "Trial");
    console::locate(session.screen, 8, 5);
    // printText is given no position of its own, so locate has to come before it.
    console::printText(session.screen,
                       "Persons in the trial: " + std::to_string(session.table.personTotal));
    kit::pagerPrompt(session.screen);
}

void trialData(const model::PersonTable& t, kit::FigureOut& out) {
    kit::figureRows(out, {{"persons", t.personTotal}});
}

}  // namespace kintaly::trial
