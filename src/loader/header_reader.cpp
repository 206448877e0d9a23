/*
 * Collects three header texts from the lines before the first person and reports the stages header
 * and firstPerson as it goes. The file is closed once that person's line has been read.
 */
#include "loader/header_reader.hpp"

#include "loader/gedcom_line.hpp"
#include "loader/record_scanner.hpp"
#include "model/person_table.hpp"
#include "text/text_file.hpp"

namespace kintaly::loader {

using namespace model;  // the loader fills the model

using namespace text;

void readHeader(PersonTable& t, InputFile& in, const LoadProgress& progress) {
    if (progress.stage) progress.stage(LoadStage::header);
    // Cleared first, so a tag the file lacks leaves an empty text, not an earlier load's.
    t.sourceSoftware.clear();
    t.fileDate.clear();
    t.genealogistName.clear();
    struct Field {
        std::string_view tag;
        std::string* value;
    };
    const Field fields[] = {
        {"1 SOUR", &t.sourceSoftware}, {"1 DATE", &t.fileDate}, {"1 NAME", &t.genealogistName}};
    for (;;) {
        std::string_view line = readLine(in);  // past the end raises 62: a file without persons
        if (holdsPersonRecord(line)) {
            if (progress.stage) progress.stage(LoadStage::firstPerson);
            break;
        }
        for (const Field& f : fields) {
            if (line.find(f.tag) != std::string_view::npos) {
                // The cut is fixed at 6, wherever the tag was found: "1 DATE 1900" gives " 1900",
                // blank included. A later match replaces an earlier one.
                f.value->assign(line.size() > 6 ? line.substr(6) : std::string_view{});
                break;
            }
        }
    }
    closeInput(in);
}

}  // namespace kintaly::loader
