/*
 * Keeps the user's checked findings as a sorted list of text keys, in memory and in one file per
 * tree. readMarks picks the file, beside the tree or under the state folder, and parses it; toggle
 * flips a key in the list and notes the new state in changes. writeMarks does not dump the list:
 * it reads the file again under a lock, replays changes on what it finds and writes that. So
 * changes must stay complete until a write succeeds, and both key lists must stay sorted, since
 * lookups are binary searches.
 */
#include "reports/check_marks.hpp"

#include <algorithm>
#include <string_view>

#include "model/person_table.hpp"
#include "reports/check_kinds.hpp"
#include "reports/check_rules.hpp"
#include "text/file_names.hpp"
#include "text/safe_files.hpp"

namespace kintaly::reports {

namespace {

constexpr std::string_view header =
    "# Data checks marked as checked: code, cross-references of the persons and the family\n";

// Codes are compared with the kind table itself, so a line whose first word is no current kind's
// code is dropped on reading, and is therefore absent from the next file written.
bool isKindCode(std::string_view code) {
    for (std::size_t k = 0; k < checkKinds; ++k)
        if (kindInfo(static_cast<CheckKind>(k)).code == code) return true;
    return false;
}

// "code xref other_xref family_xref": four words of printable bytes, the first a kind's code.
bool isMark(std::string_view line) {
    if (line.empty() || line.size() > 1024) return false;
    for (char c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    std::size_t words = 0;
    // The bound is <= so that a blank at the end still gets one more round, which finds an empty
    // word and refuses the line. For four one-letter words, seven bytes, at goes 0, 2, 4, 6, 8 and
    // the loop ends with words at 4.
    for (std::size_t at = 0; at <= line.size(); ++words) {
        std::size_t end = std::min(line.find(' ', at), line.size());
        if (end == at) return false;  // an empty word: two blanks, or one at an end
        if (words == 0 && !isKindCode(line.substr(at, end - at))) return false;
        at = end + 1;
    }
    return words == 4;
}

void sortUnique(std::vector<std::string>& keys) {
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
}

// Said on the checks screen's settings line.
std::string problemOf(text::FileState state) {
    switch (state) {
        case text::FileState::read:
        case text::FileState::missing:
            return {};
        case text::FileState::link:
            return "the marks file is a link, not followed";
        case text::FileState::notRegular:
            return "the marks file is no regular file: marks last for this run";
        case text::FileState::tooLarge:
            return "the marks file is over 64 MiB: marks last for this run";
        case text::FileState::failed:
            break;
    }
    return "the marks file cannot be read: marks last for this run";
}

std::string keptElsewhere(const CheckMarks& marks) {
    return "the tree's folder takes no file: marks kept in " + marks.stateFolder;
}

// A missing file and a link count as readable because a new file can still be put at that name;
// the other states stop writeMarks before it writes.
bool readable(text::FileState state) {
    return state == text::FileState::read || state == text::FileState::missing ||
           state == text::FileState::link;
}

}  // namespace

bool CheckMarks::has(const std::string& key) const {
    return std::binary_search(keys.begin(), keys.end(), key);
}

void CheckMarks::toggle(const std::string& key) {
    auto at = std::lower_bound(keys.begin(), keys.end(), key);
    bool marked = !(at != keys.end() && *at == key);
    if (marked)
        keys.insert(at, key);
    else
        keys.erase(at);
    // One entry a key, holding its latest state. Marking and then unmarking leaves (key, false)
    // rather than no entry, so the unmark also removes a mark the file already holds.
    auto change = std::find_if(changes.begin(), changes.end(),
                               [&key](const auto& c) { return c.first == key; });
    if (change != changes.end())
        change->second = marked;
    else
        changes.emplace_back(key, marked);
}

// Slot 0 and family 0 mean none, and a family number is its index plus one. A finding on a person
// with xref I12 alone gives the kind's code followed by "I12 - -".
std::string findingKey(const model::PersonTable& t, const Finding& f) {
    auto xref = [&t](long long slot) {
        std::string_view x =
            slot > 0 ? t.value(t.personXref[static_cast<std::size_t>(slot)]) : std::string_view{};
        return x.empty() ? std::string("-") : std::string(x);
    };
    std::string family = "-";
    if (f.family > 0) {
        std::string_view x = t.value(t.families[static_cast<std::size_t>(f.family - 1)].xref);
        if (!x.empty()) family = std::string(x);
    }
    return std::string(kindInfo(f.kind).code) + " " + xref(f.slot) + " " + xref(f.other) + " " +
           family;
}

std::vector<std::string> marksOfText(std::string_view text) {
    std::vector<std::string> keys;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // A file saved with CRLF line ends would otherwise fail isMark on every line, as the
        // carriage return is below 0x20.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (isMark(line)) keys.emplace_back(line);
    }
    sortUnique(keys);
    return keys;
}

std::string stateMarksPath(const std::string& stateFolder, const std::string& treePath) {
    return stateFolder + "/" + text::keptFileName(treePath, ".checked");
}

void readMarks(const model::PersonTable& t, CheckMarks& marks) {
    std::string tree = t.loadedPath.empty() ? t.loadedFile : t.loadedPath;
    std::string beside = tree + ".checked";
    std::string kept = marks.stateFolder.empty() ? "" : stateMarksPath(marks.stateFolder, tree);
    // Reading again would throw away changes not yet written, so a call for the same tree does
    // nothing. Another tree's path differs from both names and resets everything but the state
    // folder.
    if (!marks.path.empty() && (marks.path == beside || marks.path == kept)) return;
    std::string stateFolder = marks.stateFolder;
    marks = CheckMarks{};
    marks.stateFolder = stateFolder;
    marks.path = beside;
    marks.statePath = kept;
    text::BoundedFile file = text::readBoundedFile(beside, largestMarksFile, false);
    // The state folder is looked at only when nothing is beside the tree. A file there is then
    // taken in whatever state it is, so its own problem is the one shown.
    if (file.state == text::FileState::missing && !kept.empty()) {
        text::BoundedFile there = text::readBoundedFile(kept, largestMarksFile, false);
        if (there.state != text::FileState::missing) {
            marks.path = kept;
            marks.elsewhere = true;
            file = std::move(there);
        }
    }
    marks.keys = marksOfText(file.text);
    marks.problem = problemOf(file.state);
    marks.readOnly = !readable(file.state);
    if (marks.elsewhere && marks.problem.empty()) marks.problem = keptElsewhere(marks);
}

// On false the changes stay in place, so a later call replays them.
bool writeMarks(CheckMarks& marks) {
    // Under a lock of its folder: the file read again, this run's changes applied, written.
    bool besideWasMissing = false;
    auto writeTo = [&marks, &besideWasMissing](const std::string& path,
                                               std::vector<std::string>& keys) -> bool {
        // Held until the lambda returns, over reading, merging and writing; otherwise another
        // run's write in between would be lost.
        text::FolderLock lock(path);
        text::BoundedFile file = text::readBoundedFile(path, largestMarksFile, false);
        if (!readable(file.state)) {
            marks.problem = problemOf(file.state);
            return false;
        }
        besideWasMissing = file.state == text::FileState::missing;
        keys = marksOfText(file.text);
        // Each change sets a state instead of flipping it, so one the file already has does
        // nothing. A file with A and B and the changes (B, false), (C, true) becomes A and C.
        for (const auto& [key, marked] : marks.changes) {
            auto at = std::lower_bound(keys.begin(), keys.end(), key);
            bool there = at != keys.end() && *at == key;
            if (marked && !there) keys.insert(at, key);
            if (!marked && there) keys.erase(at);
        }
        std::string content(header);
        for (const std::string& key : keys) content += key + '\n';
        if (!text::writeFileSafely(path, content).empty()) return false;
        if (file.state == text::FileState::link) marks.problem.clear();
        return true;
    };
    std::vector<std::string> keys;
    bool written = false;
    if (!marks.elsewhere) {
        written = writeTo(marks.path, keys);
        // The tree's folder takes no new file (no file of marks there yet): the state folder.
        if (!written && besideWasMissing && !marks.statePath.empty()) marks.elsewhere = true;
    }
    if (marks.elsewhere) {
        if (std::string why = text::makeFolders(marks.stateFolder); !why.empty()) {
            marks.problem = "the marks cannot be kept in " + marks.stateFolder + ": " + why;
            return false;
        }
        marks.path = marks.statePath;
        written = writeTo(marks.path, keys);
        if (written) marks.problem = keptElsewhere(marks);
    }
    if (!written) return false;
    marks.keys = std::move(keys);
    marks.changes.clear();
    return true;
}

}  // namespace kintaly::reports
