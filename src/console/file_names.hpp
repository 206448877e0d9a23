#pragma once
// The file a name opens: as typed, in capitals, or in any case, part by part of its path.
#include <string>
#include <string_view>

namespace kintaly::console {

// The path a name opens: the spelling preferred for it when that exists (the name as typed on
// the command line, whose capitals the program uses), else itself when it exists, else a
// case-insensitive match in its folder.
std::string resolveFileName(std::string_view name);
// The name as typed, for the capitals the program takes it in; empty for none.
void preferSpelling(std::string_view typed);

}  // namespace kintaly::console
