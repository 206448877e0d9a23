#pragma once
// The figures of a report or list as data, for print mode's --format: a table of named columns,
// one row per figure or per person, written as TSV or JSON.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "kit/figure_rows.hpp"

namespace kintaly::model {
struct PersonTable;
}
namespace kintaly::reports {
struct CheckSettings;
struct CheckFigures;
}  // namespace kintaly::reports

namespace kintaly::shell {

using kit::FigureOut;
using kit::FigureValue;

enum class DataFormat { tsv, json };

// What a data run asks for: the print-mode screen's name, and the record or search it names.
struct DataRequest {
    std::string what;  // summary, age, marriage, months, names, families, record, search
    long long record = 0;
    long long other = 0;  // relation=A,B: the second person
    int searchField = 0;
    std::string searchText;  // as typed on the screen, in code page 437
    const reports::CheckSettings* checkSettings = nullptr;  // the session's, for the checks
    bool hideChecked = false;  // --hide-checked: no finding marked as checked
    std::string marksFolder;   // where marks are kept when the tree's folder refuses them
    std::int32_t today = 0;    // the day of the clock as a Julian Day Number, for the checks
    const reports::CheckFigures* findings = nullptr;  // the checks already run under these settings
    unsigned threads = 1;      // how many tables a report, or rows a long list, may make at once
    std::string otherFile;     // compare=OTHER: the file the tree is compared with
    bool keepPrivate = false;  // --private: that file's probably living kept private too
    model::PersonTable* otherTable = nullptr;  // that file, when print mode read it already
};

// The checks' settings a request brings, else the defaults.
const reports::CheckSettings& checkSettingsOf(const DataRequest& request);

// Writes figures to a file as they come, a megabyte at a time, so a list of millions of rows
// needs no more memory than one. TSV: a header row of the column names, then a row per line; a
// tab or line end inside a text becomes a blank. JSON: {"screen", "file", "reading", "columns",
// "rows"}, each row an object keyed by the column names.
class DataWriter {
  public:
    DataWriter(std::FILE* out, DataFormat format, const DataRequest& request,
               const model::PersonTable& t);
    FigureOut sink();
    // The end of the document, and every byte left written out.
    void finish();

  private:
    void begin(std::vector<std::string> columns);
    void write(const std::vector<FigureValue>& row);
    void writeRows(std::size_t count, std::size_t width, const kit::RowMaker& make);
    // A row as the format writes it, appended to out (a JSON row after a comma and line end).
    void appendRow(std::string& out, const std::vector<FigureValue>& row) const;
    // Rows appended by appendRow, `count` of them, at the end of the document.
    void take(std::string_view rows, std::size_t count);
    void flush();

    static constexpr std::size_t flushBytes = 1 << 20;
    std::FILE* out_;
    DataFormat format_;
    std::string screen_, file_, reading_;
    std::vector<std::string> columns_;
    std::string buffer_;
    std::size_t rows_ = 0;
    unsigned threads_;  // for the rows of a long list
};

// A write that failed, with its errno.
struct DataWriteFailed {
    int error;
};

}  // namespace kintaly::shell
