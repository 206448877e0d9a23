#pragma once
namespace kintaly::browse {

void showIndividualRecord();

}  // namespace kintaly::browse
