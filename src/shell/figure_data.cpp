#include "shell/figure_data.hpp"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "model/person_table.hpp"
#include "reports/check_kinds.hpp"
#include "text/text_ops.hpp"

namespace kintaly::shell {

namespace {

// Whether a TSV row holds a cell as it stands: TSV has no quoting, so a tab or line end inside
// a text would split the row, and any other control character would act on the terminal the
// data is read in; a double is written as the JSON writes it.
bool plainInTsv(const FigureValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return !text::hasControls(*s);
    return !std::holds_alternative<double>(value);
}
// A cell that is not, as a TSV row holds it: a text's tabs and line ends turned to blanks and
// its other controls replaced.
FigureValue tsvCell(const FigureValue& value) {
    if (const auto* d = std::get_if<double>(&value)) return nlohmann::json(*d).dump();
    std::string kept = std::get<std::string>(value);
    std::replace_if(
        kept.begin(), kept.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return text::replacedControls(kept);
}
// A row of cells plainInTsv at the end of out, written into room made for it at once rather
// than appended a cell at a time: a check's rows are tens of thousands.
void appendTsvRow(std::string& out, const std::vector<FigureValue>& row) {
    std::size_t room = row.size();  // the tabs and the line end
    for (const FigureValue& value : row) {
        const auto* s = std::get_if<std::string>(&value);
        room += s ? s->size() : 20;  // the longest number, or "false"
    }
    std::size_t start = out.size();
    out.resize(start + room);
    char* at = out.data() + start;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i > 0) *at++ = '\t';
        const FigureValue& value = row[i];
        if (const auto* n = std::get_if<long long>(&value)) {
            at = std::to_chars(at, at + 20, *n).ptr;
        } else if (const auto* b = std::get_if<bool>(&value)) {
            std::string_view word = *b ? "true" : "false";
            at = std::copy(word.begin(), word.end(), at);
        } else if (const auto* s = std::get_if<std::string>(&value)) {
            at = std::copy(s->begin(), s->end(), at);
        }
    }
    *at++ = '\n';
    out.resize(static_cast<std::size_t>(at - out.data()));
}

}  // namespace

namespace {

// JSON text as the library writes it, a byte that is not UTF-8 replaced rather than stopping the
// output. The library escapes C0 controls but writes DEL and C1 controls as they are, which
// terminals act on: every control but its own line ends becomes a \u escape.
std::string jsonText(const nlohmann::ordered_json& value) {
    return text::unicodeEscapedControls(
        value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace), "\n");
}

// JSON text as the library writes it, each line moved right by `indent` blanks.
std::string indented(const nlohmann::ordered_json& value, int indent) {
    std::string text = jsonText(value);
    std::string out(static_cast<std::size_t>(indent), ' ');
    for (char c : text) {
        out += c;
        if (c == '\n') out.append(static_cast<std::size_t>(indent), ' ');
    }
    return out;
}

}  // namespace

const reports::CheckSettings& checkSettingsOf(const DataRequest& request) {
    return request.checkSettings ? *request.checkSettings : reports::defaultCheckSettings();
}

DataWriter::DataWriter(std::FILE* out, DataFormat format, const DataRequest& request,
                       const model::PersonTable& t)
    : out_(out),
      format_(format),
      screen_(request.what),
      file_(t.loadedFile),
      reading_(t.fields->wholeValues ? "default" : "classic") {}

FigureOut DataWriter::sink() {
    return {[this](std::vector<std::string> columns) { begin(std::move(columns)); },
            [this](const std::vector<FigureValue>& row) { write(row); }};
}

void DataWriter::begin(std::vector<std::string> columns) {
    columns_ = std::move(columns);
    if (format_ == DataFormat::tsv) {
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (i > 0) buffer_ += '\t';
            buffer_ += columns_[i];
        }
        buffer_ += '\n';
        return;
    }
    // The document up to its rows, written as the library writes a whole document: the file
    // name comes from the command line in the system's set, and a byte that is not UTF-8 is
    // replaced rather than stopping the output.
    nlohmann::ordered_json header;
    header["screen"] = screen_;
    header["file"] = file_;
    header["reading"] = reading_;
    header["columns"] = columns_;
    std::string head = jsonText(header);
    head.erase(head.size() - 2);  // "\n}"
    buffer_ += head + ",\n  \"rows\": [";
}

void DataWriter::write(const std::vector<FigureValue>& row) {
    if (format_ == DataFormat::tsv) {
        if (std::all_of(row.begin(), row.end(), plainInTsv)) {
            appendTsvRow(buffer_, row);
        } else {
            std::vector<FigureValue> held = row;
            for (FigureValue& cell : held)
                if (!plainInTsv(cell)) cell = tsvCell(cell);
            appendTsvRow(buffer_, held);
        }
    } else {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        for (std::size_t i = 0; i < row.size() && i < columns_.size(); ++i)
            std::visit(
                [&](const auto& v) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) {
                        object[columns_[i]] = nullptr;
                    } else {
                        object[columns_[i]] = v;
                    }
                },
                row[i]);
        buffer_ += rows_++ == 0 ? "\n" : ",\n";
        buffer_ += indented(object, 4);
    }
    if (buffer_.size() >= flushBytes) flush();
}

void DataWriter::finish() {
    if (format_ == DataFormat::json) buffer_ += rows_ == 0 ? "]\n}\n" : "\n  ]\n}\n";
    flush();
}

void DataWriter::flush() {
    if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size())
        throw DataWriteFailed{errno};
    buffer_.clear();
}

}  // namespace kintaly::shell
