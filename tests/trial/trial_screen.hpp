#pragma once
// A screen tried in a build of its own (kintaly_trial): adding a screen is its row in the screen
// table and its functions, nothing else.
#include "kit/figure_rows.hpp"
#include "model/person_table.hpp"
#include "shell/program.hpp"

namespace kintaly::trial {

void showTrial(shell::Session& session);
void trialData(const model::PersonTable& t, kit::FigureOut& out);

}  // namespace kintaly::trial

#define KINTALY_TRIAL_ROW                                                                     \
    {                                                                                         \
        .printName = "trial", .menu = extra,                                                  \
        .entry = {.row = 14, .column = 5, .hotKey = "T", .after = "rial Screen", .key = 'T'}, \
        .defaultOnly = true, .run = ::kintaly::trial::showTrial,                              \
        .figures = ofTable<::kintaly::trial::trialData>                                       \
    }
