#pragma once
// One run of the program: the screen it draws on, the table it has read, the file it was given
// and the reading the next load uses. Whoever runs the program owns it and hands it down.
#include <optional>
#include <string>
#include <vector>

#include "console/cell_screen.hpp"
#include "kit/screen_kit.hpp"
#include "loader/record_scanner.hpp"
#include "model/person_table.hpp"
#include "reports/check_kinds.hpp"
#include "reports/check_marks.hpp"

namespace kintaly::shell {

struct Session {
    console::Screen screen;
    model::PersonTable table = [] {
        model::PersonTable t;
        t.clear();
        return t;
    }();
    std::string fileName;  // as typed or given, in the system's set
    // The same name as typed on the command line, before the capitals: opened when it exists.
    std::string typedFileName;
    loader::Reading reading = loader::Reading::structured;
    // The thresholds of the data checks: checks.conf, then --check on the command line.
    reports::CheckSettings checkSettings;
    reports::CheckMarks checkMarks;  // of the loaded file, read when the checks first open
    bool hideChecked = false;        // --hide-checked
    bool keepPrivate = false;        // --private: probably-living persons kept private
    // The persons a print-mode name names: ancestors=12 names 12, relation=1,52 both.
    std::vector<long long> printedPersons;
    // Where the help file is looked for, in order; main adds the folders beside the program and
    // the installed data folder.
    std::vector<std::string> helpPlaces{"kintaly.hlp"};
    // SOURCE_DATE_EPOCH, the reproducible-builds convention, read once at the start: the day
    // "probably living" counts from and print mode's clock. A value that is no such time is
    // said by print mode; the screens keep the clock.
    std::optional<console::ClockReading> sourceDate;
    std::string sourceDateProblem;
    unsigned threads = 1;  // the cores work may be spread over
};

// The title box of the screens the program shows before and after a load: with the literal
// rules the name as typed (the one that failed to open, too); else the loaded file's.
kit::TitleText titleOf(const Session& session);

}  // namespace kintaly::shell
