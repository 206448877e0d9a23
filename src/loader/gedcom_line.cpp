/*
 * Answers two questions about raw GEDCOM text without filling a GedcomLine: whether a line starts
 * a person's record, and what a pointer value names. The target is a view into the value and lives
 * no longer than that text.
 */
#include "loader/gedcom_line.hpp"

namespace kintaly::loader {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

bool opensPersonRecord(std::string_view text) {
    std::size_t i = 0, n = text.size();
    while (i < n && isBlank(text[i])) ++i;
    if (i == n || text[i] != '0') return false;
    ++i;
    if (i == n || !isBlank(text[i])) return false;
    while (i < n && isBlank(text[i])) ++i;
    if (i < n && text[i] == '@') {
        ++i;
        while (i < n && text[i] != '@') ++i;
        if (i == n) return false;
        ++i;
        while (i < n && isBlank(text[i])) ++i;
    }
    // The blank test keeps out longer tags such as INDIV.
    return n - i >= 4 && text.compare(i, 4, "INDI") == 0 && (n - i == 4 || isBlank(text[i + 4]));
}

std::string_view pointerTarget(std::string_view value) {
    // Three characters are the least that leave a name: "@@" gives an empty view.
    if (value.size() < 3 || value.front() != '@' || value.back() != '@') return {};
    std::string_view inner = value.substr(1, value.size() - 2);
    return inner.find('@') == std::string_view::npos ? inner : std::string_view{};
}

}  // namespace kintaly::loader
