#pragma once
// Print mode: one screen of the program, every page of it, as plain text on standard output.
#include <cstdio>
#include <functional>

#include "console/keyboard.hpp"

namespace kintaly::shell {

// kintaly --print WHAT FILE [--color]; args are the words after --print. Returns the exit status.
// The screens show the time `now` gives, the local time unless given.
int runPrintMode(int argc, const char* const* args, std::FILE* out, std::FILE* err,
                 std::function<console::ClockReading()> now = {});

}  // namespace kintaly::shell
