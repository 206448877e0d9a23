#pragma once
namespace kintaly::browse {

void showNameList();

}  // namespace kintaly::browse
