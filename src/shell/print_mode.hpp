#pragma once
// Print mode: one screen of the program, every page of it, as plain text on standard output.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "console/keyboard.hpp"
#include "shell/options.hpp"

namespace kintaly::shell {

struct Session;

// The text of --help.
std::string usageText();

// "kintaly: write error: " and the system's text for error on err; the exit status 1.
int writeFailed(int error, std::FILE* err);

// kintaly --print WHAT FILE [--color] [--format tsv|json] [--hide-checked], in a session the
// options and the environment have prepared (prepareSession). Returns the exit status. The
// screens show the time `now` gives, else SOURCE_DATE_EPOCH's, else the local time.
int runPrintMode(Session& session, const Options& options, std::FILE* out, std::FILE* err,
                 std::function<console::ClockReading()> now = {});

}  // namespace kintaly::shell
