#pragma once
namespace kintaly::browse {

void showFamilyList();

}  // namespace kintaly::browse
