#pragma once
namespace kintaly::loader {
struct PersonTable;
}

namespace kintaly::browse {

void showNameList(const loader::PersonTable& t);

}  // namespace kintaly::browse
