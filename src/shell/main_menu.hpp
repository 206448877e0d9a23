#pragma once
#include <span>
#include <string>
#include <string_view>

#include "browse/record_family.hpp"
#include "kit/paged_lines.hpp"
#include "shell/program.hpp"

namespace kintaly::shell {

// A screen drawn from the loaded table, run on the session's screen.
template <void (*show)(console::Screen&, const model::PersonTable&)>
void onTable(Session& session) {
    show(session.screen, session.table);
}

// A screen that names persons, given the way to open their records.
// The way a screen of the session opens a record.
inline kit::RecordOpener recordOpener(Session& session) {
    return [&session](long long slot) {
        if (slot < 1 || slot > session.table.personTotal) return false;
        browse::openRecord(session.screen, session.table, slot);
        return true;
    };
}
template <void (*show)(console::Screen&, const model::PersonTable&, const kit::RecordOpener&)>
void withRecords(Session& session) {
    show(session.screen, session.table, recordOpener(session));
}

// Draws the menu under the file summary and waits for one key (upper-cased); Q ends the
// program here with "Program Over.".
std::string showMainMenu(Session& session);

}  // namespace kintaly::shell
