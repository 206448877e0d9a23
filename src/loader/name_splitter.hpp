#pragma once
#include <cstdint>

namespace kintaly::model {
struct PersonTable;
}  // namespace kintaly::model

namespace kintaly::loader {

using model::PersonTable;

// Cuts fullName of slot into givenName (before the first "/") and surname (up to the second
// "/", or to the last kept position when a long name has no second slash).
void splitName(PersonTable& t, long long slot);

}  // namespace kintaly::loader
