#pragma once
// The end of the program asked for from anywhere below the flow.

namespace kintaly::text {

// Thrown by endProgram: unwinds to the top of the program with its exit status.
struct ProgramEnd {
    int status = 0;
};

}  // namespace kintaly::text
