#pragma once
namespace kintaly::console {
struct Screen;
}
namespace kintaly::loader {
struct PersonTable;
}

namespace kintaly::browse {

void showIndividualRecord(console::Screen& screen, const loader::PersonTable& t);

}  // namespace kintaly::browse
