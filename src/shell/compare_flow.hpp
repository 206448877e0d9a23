#pragma once
// Comparing the tree open now with another file: the file asked for, read, compared and shown.
#include "shell/figure_data.hpp"
#include "shell/program.hpp"

namespace kintaly::shell {

// Asks for the other file (? for help, Enter to leave), reads it with the load's progress, and
// shows how the tree open now differs from it; a file that cannot be read is said so and asked
// again.
void runComparison(Session& session);
// The comparison with request.otherFile as data (browse::comparisonData).
void comparisonFigures(const DataRequest& request, const model::PersonTable& t, FigureOut& out);

}  // namespace kintaly::shell
