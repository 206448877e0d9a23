#pragma once
// Print mode run as the program runs it, in the test's folder: its output, errors and status.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "screen_test_support.hpp"
#include "shell/options.hpp"
#include "shell/print_mode.hpp"
#include "shell/program.hpp"
#include "shell/startup.hpp"

namespace kintaly::shell {

struct Output {
    int status;
    std::string out, err;
};

class PrintModeTest : public testing::ScreenTest {
  protected:
    // The screens show the fixed test clock, or the real one (and SOURCE_DATE_EPOCH) when
    // `fixedClock` is false.
    Output print(std::vector<std::string> words, bool fixedClock = true) {
        words.insert(words.begin(), "--print");
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        Session run;  // one run of the program, as each --print is
        Refusal refusal;
        Options options = parseOptions(words, refusal);
        // The environment: SOURCE_DATE_EPOCH as the test sets it, no checks.conf, the threads
        // of `threads` (unset: every core).
        Environment environment = environmentOf([this](const char* name) -> const char* {
            std::string_view variable(name);
            if (variable == "KINTALY_THREADS") return threads;
            return variable == "SOURCE_DATE_EPOCH" ? std::getenv(name) : nullptr;
        });
        if (!refusal.status) refusal = prepareSession(run, options, environment, err);
        if (refusal.status) {
            std::fprintf(err, "kintaly: %s\n", refusal.message.c_str());
            return {refusal.status, contents(out), contents(err)};
        }
        int status = runPrintMode(run, options, out, err,
                                  fixedClock ? std::function<console::ClockReading()>([] {
                                      return console::ClockReading{2026, 12, 23, 10, 20, 30};
                                  })
                                             : nullptr);
        return {status, contents(out), contents(err)};
    }
    static std::string contents(std::FILE* f) { return testing::contentsOf(f); }
    const char* threads = nullptr;  // KINTALY_THREADS of the runs
    // The sample in the test's folder, so the screens show a name that is the same everywhere.
    std::string sample() const {
        if (!std::filesystem::exists(folder() / "sample.ged"))
            std::filesystem::copy_file(std::string(KINTALY_DATA) + "/sample.ged",
                                       folder() / "sample.ged");
        return "sample.ged";
    }
};

}  // namespace kintaly::shell
