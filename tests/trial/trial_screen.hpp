#pragma once
// A screen tried in a build of its own (kintaly_trial): adding a screen is its row in the screen
// table and its functions, nothing else.
#include "loader/person_table.hpp"
#include "screen/figure_rows.hpp"
#include "shell/program.hpp"

namespace kintaly::trial {

void showTrial(shell::Session& session);
void trialData(const loader::PersonTable& t, kit::FigureOut& out);

}  // namespace kintaly::trial

// clang-format off
#define KINTALY_TRIAL_ROW \
    {"trial", extra, {14, 5, "", "T", "rial Screen", 'T'}, true, ::kintaly::trial::showTrial, ofTable<::kintaly::trial::trialData>}
// clang-format on
