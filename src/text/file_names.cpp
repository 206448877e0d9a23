/*
 * Finds the existing file a name means when only its case differs, and builds flat file names out
 * of whole paths. Lookup tries the typed form, then the name as given, and only then reads folders
 * part by part. The disk is consulted at each call and nothing is kept between calls.
 */
#include "text/file_names.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "text/charset.hpp"

namespace kintaly::text {

namespace {

// Letters outside ASCII too: MÜLLER.GED finds müller.ged.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    auto ascii = [](std::string_view t) {
        return std::all_of(t.begin(), t.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    // Folding can change the byte length, so this comes before the size comparison, which holds
    // only for ASCII.
    if (!ascii(a) || !ascii(b)) return foldedCase(a) == foldedCase(b);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::string resolveFileName(std::string_view name, std::string_view typed) {
    std::string path(name);
    struct stat st {};
    if (!typed.empty() && typed != path && sameIgnoringCase(typed, path) &&
        stat(std::string(typed).c_str(), &st) == 0)
        return std::string(typed);
    // Only a missing file starts the search; after another error, such as a folder that may not be
    // entered, the path goes back unchanged.
    if (path.empty() || stat(path.c_str(), &st) == 0 || errno != ENOENT) return path;
    // Walk the path; a part that does not exist as written takes the first entry of its folder
    // whose name differs only in case.
    std::string resolved = path[0] == '/' ? "/" : "";
    std::size_t at = 0;
    while (at < path.size()) {
        std::size_t slash = path.find('/', at);
        std::string part =
            path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
        at = slash == std::string::npos ? path.size() : slash + 1;
        // Leading and doubled slashes give empty parts, so "a//b" resolves as "a/b".
        if (part.empty()) continue;
        std::string candidate = resolved + part;
        if (stat(candidate.c_str(), &st) != 0) {
            DIR* d = opendir(resolved.empty() ? "." : resolved.c_str());
            std::vector<std::string> matches;
            if (d) {
                while (dirent* e = readdir(d))
                    if (sameIgnoringCase(e->d_name, part)) matches.emplace_back(e->d_name);
                closedir(d);
            }
            if (!matches.empty()) {
                // readdir promises no order; sorting makes the choice repeatable, with "Tree.ged"
                // taken before "tree.ged" since capitals sort first.
                std::sort(matches.begin(), matches.end());
                candidate = resolved + matches.front();
            }
        }
        // A part without a match is kept as written, so the result may name a file that does not
        // exist.
        resolved = candidate;
        if (slash != std::string::npos) resolved += '/';
    }
    return resolved;
}

std::string keptFileName(const std::string& treePath, std::string_view ending) {
    std::error_code error;
    std::string whole = std::filesystem::absolute(treePath, error).lexically_normal().string();
    if (error) whole = treePath;
    std::string name;
    // "/home/a%b.ged" becomes "%home%a%%b.ged".
    for (char c : whole) name += c == '/' ? "%" : c == '%' ? "%%" : std::string(1, c);
    if (name.size() > 200) {  // past what a file name may hold: the last part and a hash
        // With no slash, rfind gives npos and adding 1 wraps to 0, which keeps the whole text. The
        // shortened name has at most 100 + 1 + 16 bytes before the ending.
        std::string last = whole.substr(whole.rfind('/') + 1).substr(0, 100);
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016zx", std::hash<std::string>{}(whole));
        name = last + "-" + hash;
    }
    return name + std::string(ending);
}

}  // namespace kintaly::text
