#pragma once
namespace kintaly::loader {
struct PersonTable;
}

namespace kintaly::browse {

void showFamilyList(const loader::PersonTable& t);

}  // namespace kintaly::browse
