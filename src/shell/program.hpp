#pragma once
namespace kintaly::shell {

// Everything program-wide back to its state at launch: screen, table, file name, hooks.
void resetProgram();

}  // namespace kintaly::shell
