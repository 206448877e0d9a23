#include "loader/xref_index.hpp"

namespace kintaly::loader {

namespace {

std::uint32_t hashOf(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h ^ (h >> 15);
}

}  // namespace

void XrefIndex::clear() {
    std::string().swap(texts_);
    starts_.assign(1, 0);
    table_.assign(1024, 0);
    hashes_.assign(1024, 0);
}

void XrefIndex::grow() {
    std::vector<std::uint32_t> oldTable = std::move(table_), oldHashes = std::move(hashes_);
    table_.assign(oldTable.size() * 2, 0);
    hashes_.assign(oldTable.size() * 2, 0);
    std::size_t mask = table_.size() - 1;
    for (std::size_t j = 0; j < oldTable.size(); ++j) {
        if (oldTable[j] == 0) continue;
        std::size_t i = oldHashes[j] & mask;
        while (table_[i] != 0) i = (i + 1) & mask;
        table_[i] = oldTable[j];
        hashes_[i] = oldHashes[j];
    }
}

std::uint32_t XrefIndex::idOf(std::string_view xref) {
    if (table_.empty()) clear();
    std::uint32_t h = hashOf(xref);
    std::size_t mask = table_.size() - 1;
    std::size_t i = h & mask;
    for (; table_[i] != 0; i = (i + 1) & mask)
        if (hashes_[i] == h && textOf(table_[i]) == xref) return table_[i];
    texts_.append(xref);
    starts_.push_back(static_cast<std::uint32_t>(texts_.size()));
    std::uint32_t id = size();
    table_[i] = id;
    hashes_[i] = h;
    if (2 * static_cast<std::size_t>(id) > table_.size()) grow();
    return id;
}

}  // namespace kintaly::loader
