#pragma once
// Independent pieces of work spread over a few threads of the standard library.
#include <functional>
#include <span>

namespace kintaly::text {

// The threads a machine offers: KINTALY_THREADS when it is a whole number from 1, else every
// core std::thread::hardware_concurrency counts (at least 1).
unsigned threadsOffered(const char* setting);

// Runs every task, at most `threads` at a time (1: one after the other on this thread), and
// returns when all have ended. An exception of a task is thrown again here, after the rest ended.
void runTasks(std::span<const std::function<void()>> tasks, unsigned threads);

}  // namespace kintaly::text
