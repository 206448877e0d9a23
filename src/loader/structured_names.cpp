// A person's name and sex as the structured scan keeps them: a part of structured_scanner.cpp.
#include "loader/gedcom_line.hpp"
#include "loader/structured_scanner.hpp"

namespace kintaly::loader {

using namespace model;  // the loader fills the model

void StructuredScan::nameValue(std::size_t s, std::string_view value) {
    TextRef name = keep(value);
    t_.nameValue[s] = name;
    std::string_view whole = t_.value(name);
    std::size_t slash = whole.find('/');
    nameHasSlash_ = slash != std::string_view::npos;
    TextRef surname;
    if (nameHasSlash_) {
        std::string_view rest = whole.substr(slash + 1);
        surname = name.part(slash + 1, rest.find('/'));
    }
    t_.setNameParts(static_cast<long long>(s), name.part(0, slash), surname);
}

void StructuredScan::sexValue(std::size_t s, std::string_view value) {
    char c = value.empty() ? ' ' : value[0];
    if (value != "M" && value != "F" && !value.empty())
        t_.otherSexValues.push_back({static_cast<std::uint32_t>(s), keep(value)});
    if (c == 'M' || c == 'm') {
        ++t_.maleCount;
        t_.sex[s].assign("M");
    } else if (c == 'F' || c == 'f') {
        ++t_.femaleCount;
        t_.sex[s].assign("F");
    } else if (value == "X") {  // GEDCOM 7: neither male nor female, and not unknown
        ++t_.otherSexCount;
        t_.sex[s].assign("X");
    }
}

// GIVN and SURN below a NAME without slashes give its parts.
void StructuredScan::namePartLine() {
    if (nameHasSlash_) return;
    auto s = static_cast<long long>(slot());
    if (line_.word == tagWord("GIVN")) {
        t_.setNameParts(s, keep(line_.value), t_.namePartRef(s, true));
    } else if (line_.word == tagWord("SURN")) {
        t_.setNameParts(s, t_.namePartRef(s, false), keep(line_.value));
    }
}

}  // namespace kintaly::loader
