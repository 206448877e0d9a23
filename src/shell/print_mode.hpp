#pragma once
// Print mode: one screen of the program, every page of it, as plain text on standard output.
#include <cstdio>
#include <functional>
#include <string_view>

#include "console/keyboard.hpp"

namespace kintaly::shell {

struct Session;

// The screens print mode writes, by the names WHAT takes; --help, the help text and the message
// for an unknown name list them all (a test checks the first two).
inline constexpr std::string_view printScreens[] = {
    "summary",    "age",         "marriage",      "months", "families",  "names",
    "help",       "record=N",    "search=F:TEXT", "extra",  "centuries", "surnames",
    "givennames", "familystats", "records",       "checks", "places"};
// The screens of the extra statistics, which need the default reading.
inline constexpr std::string_view extraScreens[] = {
    "extra", "centuries", "surnames", "givennames", "familystats", "records", "checks", "places"};

// The text of --help.
extern const char* const usageText;

// "kintaly: write error: " and the system's text for error on err; the exit status 1.
int writeFailed(int error, std::FILE* err);

// kintaly --print WHAT FILE [--color] [--classic]; args are the words after --print. Returns the
// exit status. The screens show the time `now` gives, the local time unless given.
int runPrintMode(Session& session, int argc, const char* const* args, std::FILE* out,
                 std::FILE* err, std::function<console::ClockReading()> now = {});

}  // namespace kintaly::shell
