#pragma once
// The findings marked as checked, kept in a text file beside the GEDCOM file (NAME.ged.checked),
// a line a finding: its code and the cross-references it names, so that marks outlive a new
// export that keeps them. The GEDCOM file is never written.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace kintaly::model {
struct PersonTable;
}

namespace kintaly::reports {

struct Finding;

// The largest marks file read: far above the findings of any real tree (a mark is a few dozen
// bytes), far below what a link to a device or a sparse file would make us hold.
inline constexpr std::size_t largestMarksFile = std::size_t{64} << 20;

struct CheckMarks {
    // Where marks go when the tree's folder takes no new file ($XDG_STATE_HOME/kintaly, else
    // ~/.local/state/kintaly); empty: nowhere else.
    std::string stateFolder;
    std::string path;               // the .checked file; empty before marks are read
    std::string statePath;          // the tree's file under stateFolder (stateMarksPath)
    bool elsewhere = false;         // path is statePath, not the file beside the tree
    std::vector<std::string> keys;  // sorted
    bool readOnly = false;          // the file cannot be written: the marks last for the run
    std::string problem;            // what is wrong with the file, as the screen says it
    // This run's marks and unmarks not yet written (key, marked), merged into what the file
    // holds when it is written, so that two runs keep each other's marks.
    std::vector<std::pair<std::string, bool>> changes;
    bool has(const std::string& key) const;
    void toggle(const std::string& key);
};
// The key a finding is marked by: "code xref other_xref family_xref" ("-" for none).
std::string findingKey(const model::PersonTable& t, const Finding& f);
// The marks a file's text holds: its lines that are marks (a known code and three
// cross-references or "-"), sorted, each once; anything else is left out.
std::vector<std::string> marksOfText(std::string_view text);
// The file of marks under a state folder for the tree at treePath (text::keptFileName, then
// ".checked").
std::string stateMarksPath(const std::string& stateFolder, const std::string& treePath);
// The marks of the file the table was read from (read once; later calls keep what is there):
// NAME.ged.checked beside it, else the tree's file under the state folder when that one
// exists.
// A link at the name is not followed (a file of marks replaces it when marks are written); a
// folder, FIFO, device or a file over largestMarksFile is not read and the marks last for the
// run.
void readMarks(const model::PersonTable& t, CheckMarks& marks);
// Under a lock of the folder: reads the file again, applies this run's changes to what it
// holds, and writes the result through a new file renamed over the name; the marks then are
// the file's. When the tree's folder refuses a first file of marks, they go to the state
// folder (made when missing) and the screen says so. False when the file cannot be read again
// or no folder takes the new file.
bool writeMarks(CheckMarks& marks);

}  // namespace kintaly::reports
