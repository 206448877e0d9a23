#pragma once
// The benchmarks of the screens: the extra statistics, the checks, the birth ranges, the name
// list's moves and the kinship screens, on the hard shapes of trees too (a loop of parentage, a
// family of a million children, a ladder of cousins).
#include <string>
#include <string_view>
#include <vector>

namespace kintaly::bench {

// Every screen of the screen table from its key to its first page, on the file loaded once
// before; the screens of a person take `persons`. A line of `summary` each, with the peak memory.
void everyScreenFirstPage(const std::string& path, const std::string& label,
                          std::vector<long long> persons, std::vector<std::string>& summary,
                          std::string_view only = {});
void extraScreens(const std::string& path, long long persons, std::vector<std::string>& summary);
std::string loopFile(long long persons);
std::string wideFamilyFile(long long children);
void hardShapes(std::vector<std::string>& summary, std::string_view only = {});
void checksCost(const std::string& path, long long lines, std::vector<std::string>& summary);
void rangeCost(const std::string& path, long long persons, std::vector<std::string>& summary);
void nameListMoves(const std::string& path, long long persons, std::vector<std::string>& summary);
std::string ladderFile(long long persons);
void kinshipScreens(const std::string& path, long long persons, std::vector<std::string>& summary);

}  // namespace kintaly::bench
