/*
 * Finds the slashes around the surname in one pass and stores both name parts as positions in
 * fullName, not as copies, so they must be made again when fullName changes.
 */
#include "loader/name_splitter.hpp"

#include "model/person_table.hpp"

namespace kintaly::loader {

using namespace model;  // the loader fills the model

void splitName(PersonTable& t, long long slot) {
    std::size_t s = static_cast<std::size_t>(slot);
    std::string_view full = t.classic.fullName[s].view();
    std::size_t firstSlash = 0, closing = 0;  // 1-based positions, 0 while not seen
    int phase = 0;
    for (std::size_t i = 1; i <= full.size() && phase < 2; ++i) {
        char c = full[i - 1];
        // Tested before the opening slash, so that one slash cannot serve as both.
        if (phase == 1 && (c == '/' || i == nameWidth)) {
            closing = i;
            phase = 2;
        }
        if (phase == 0 && c == '/') {
            firstSlash = i;
            phase = 1;
        }
    }
    TextPart given, sur;
    // "John /Smith/" has slashes at 6 and 12, giving {0, 5} and {6, 5}.
    if (firstSlash > 1) given = {0, static_cast<std::uint8_t>(firstSlash - 1)};
    if (closing > firstSlash + 1)
        sur = {static_cast<std::uint8_t>(firstSlash),
               static_cast<std::uint8_t>(closing - firstSlash - 1)};
    t.classic.givenNamePart[s] = given;
    t.classic.surnamePart[s] = sur;
}

}  // namespace kintaly::loader
