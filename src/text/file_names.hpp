#pragma once
// The file a name opens: as typed, in capitals, or in any case, part by part of its path.
#include <string>
#include <string_view>

namespace kintaly::text {

// The path a name opens: `typed` when that exists and differs from name only in case (the name
// as typed on the command line, which the program takes in capitals), else name itself when it
// exists, else a case-insensitive match in its folder.
std::string resolveFileName(std::string_view name, std::string_view typed = {});

}  // namespace kintaly::text
