#pragma once
// The file a name opens: as typed, in capitals, or in any case, part by part of its path.
#include <string>
#include <string_view>

namespace kintaly::text {

// The path a name opens: `typed` when that exists and differs from name only in case (the name
// as typed on the command line, which the program takes in capitals), else name itself when it
// exists, else a case-insensitive match in its folder.
std::string resolveFileName(std::string_view name, std::string_view typed = {});

// The name a file kept for a tree takes in a folder of the program's own (the state folder):
// the tree's absolute path with "%" for each "/" ("%%" for "%"), so that trees of one name in
// two folders keep their own; past 200 bytes its last part and a hash. `ending` follows it.
std::string keptFileName(const std::string& treePath, std::string_view ending);

}  // namespace kintaly::text
