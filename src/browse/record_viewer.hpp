#pragma once
namespace kintaly::loader {
struct PersonTable;
}

namespace kintaly::browse {

void showIndividualRecord(const loader::PersonTable& t);

}  // namespace kintaly::browse
