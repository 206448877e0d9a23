#include "shell/figure_data.hpp"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "model/person_table.hpp"
#include "reports/check_kinds.hpp"
#include "text/parallel_tasks.hpp"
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
      reading_(t.fields->wholeValues ? "default" : "classic"),
      threads_(std::max(1U, request.threads)) {}

FigureOut DataWriter::sink() {
    FigureOut out;
    out.columns = [this](std::vector<std::string> columns) { begin(std::move(columns)); };
    out.row = [this](const std::vector<FigureValue>& row) { write(row); };
    out.rows = [this](std::size_t count, std::size_t width, const kit::RowMaker& make) {
        writeRows(count, width, make);
    };
    return out;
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

void DataWriter::appendRow(std::string& out, const std::vector<FigureValue>& row) const {
    if (format_ == DataFormat::tsv) {
        if (std::all_of(row.begin(), row.end(), plainInTsv)) {
            appendTsvRow(out, row);
        } else {
            std::vector<FigureValue> held = row;
            for (FigureValue& cell : held)
                if (!plainInTsv(cell)) cell = tsvCell(cell);
            appendTsvRow(out, held);
        }
        return;
    }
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
    out += ",\n";  // the first row's comma is taken off as it is written
    out += indented(object, 4);
}

void DataWriter::take(std::string_view rows, std::size_t count) {
    if (count == 0) return;
    if (format_ == DataFormat::json && rows_ == 0) rows.remove_prefix(1);  // the first comma
    buffer_ += rows;
    rows_ += count;
    if (buffer_.size() >= flushBytes) flush();
}

void DataWriter::write(const std::vector<FigureValue>& row) {
    std::size_t start = buffer_.size();
    appendRow(buffer_, row);
    if (format_ == DataFormat::json && rows_ == 0) buffer_.erase(start, 1);  // the first comma
    ++rows_;
    if (buffer_.size() >= flushBytes) flush();
}

void DataWriter::writeRows(std::size_t count, std::size_t width, const kit::RowMaker& make) {
    // Below a long list's length, or on one thread, one by one; else in blocks of rows, each
    // block made and written into a text of its own side by side, the texts sent in order.
    constexpr std::size_t blockRows = 1024;
    const unsigned threads = count < 16 * blockRows ? 1 : threads_;
    if (threads <= 1) {
        std::vector<FigureValue> row(width);
        for (std::size_t i = 0; i < count; ++i)
            if (make(i, row)) write(row);
        return;
    }
    const std::size_t blocksAtOnce = 2 * std::size_t{threads};
    std::vector<std::string> texts(blocksAtOnce);
    std::vector<std::size_t> made(blocksAtOnce);
    for (std::size_t first = 0; first < count; first += blocksAtOnce * blockRows) {
        std::vector<std::function<void()>> blocks;
        for (std::size_t b = 0; b < blocksAtOnce; ++b)
            blocks.emplace_back([&, b] {
                std::vector<FigureValue> row(width);
                texts[b].clear();
                made[b] = 0;
                std::size_t from = first + b * blockRows, to = std::min(count, from + blockRows);
                for (std::size_t i = from; i < to; ++i)
                    if (make(i, row)) {
                        appendRow(texts[b], row);
                        ++made[b];
                    }
            });
        text::runTasks(blocks, threads);
        for (std::size_t b = 0; b < blocksAtOnce; ++b) take(texts[b], made[b]);
    }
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
