#include "shell/program.hpp"

#include "console/cell_screen.hpp"
#include "console/keyboard.hpp"
#include "console/text_file.hpp"
#include "loader/person_table.hpp"
#include "shell/main_flow.hpp"

namespace kintaly::shell {

void resetProgram() {
    console::closeInput();
    console::preferSpelling({});
    console::resetHooks();
    installTitle();
    console::screen() = console::Screen{};
    loader::table() = loader::PersonTable{};
    loader::table().clear();
    loader::inputFileName().clear();
    loader::readingRule() = loader::Reading::structured;
}

}  // namespace kintaly::shell
