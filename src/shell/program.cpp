/*
 * Picks the title by reading: literal converts the session's file name, any other asks the table.
 */
#include "shell/program.hpp"

#include "text/charset.hpp"

namespace kintaly::shell {

kit::TitleText titleOf(const Session& session) {
    if (session.reading == loader::Reading::literal)
        return {text::screenTextOf(session.fileName), session.table.personTotal};
    return kit::titleOf(session.table);
}

}  // namespace kintaly::shell
