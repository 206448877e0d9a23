#pragma once
// The second menu, of the extra statistics (default reading only): one key for each screen, Q
// back to the main menu.
#include <span>

#include "browse/record_family.hpp"
#include "screen/paged_lines.hpp"
#include "shell/main_menu.hpp"

namespace kintaly::shell {

// A screen of the extra statistics, given the way to open the records its persons name.
template <void (*show)(console::Screen&, const loader::PersonTable&, const kit::RecordOpener&)>
void withRecords(Session& session) {
    show(session.screen, session.table, [&session](long long slot) {
        if (slot < 1 || slot > session.table.personTotal) return false;
        browse::openRecord(session.screen, session.table, slot);
        return true;
    });
}

std::span<const MenuEntry> extraEntries();
// The menu under its banner, without waiting for a key.
void drawExtraMenu(Session& session);
// The menu and its keys until Q.
void showExtraMenu(Session& session);

}  // namespace kintaly::shell
