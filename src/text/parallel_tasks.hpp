#pragma once
// Independent pieces of work spread over a few threads of the standard library.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace kintaly::text {

// The threads a machine offers: KINTALY_THREADS when it is a whole number from 1, else every
// core std::thread::hardware_concurrency counts (at least 1).
unsigned threadsOffered(const char* setting);

// Runs every task, at most `threads` at a time (1: one after the other on this thread), and
// returns when all have ended. An exception of a task is thrown again here, after the rest ended.
void runTasks(std::span<const std::function<void()>> tasks, unsigned threads);

// The threads worth starting for a pass over `items` persons or families: below a large file's
// count, starting them costs more than they save.
inline unsigned threadsWorthFor(std::size_t items, unsigned threads) {
    return items >= (std::size_t{1} << 16) ? threads : 1;
}
// How many ranges eachRange cuts work into: a few times as many as the threads, so none waits
// long for the last; one on one thread.
inline std::size_t rangesFor(unsigned threads) {
    return threads <= 1 ? 1 : 8 * static_cast<std::size_t>(threads);
}
// [0, count) cut into rangesFor(threads) ranges run side by side: work(range, from, to) for
// each, `range` its number in order.
void eachRange(
    std::size_t count, unsigned threads,
    const std::function<void(std::size_t range, std::size_t from, std::size_t to)>& work);

// Tasks handed over one by one while they run on up to `threads` workers, started as tasks
// come; add waits while `waiting` tasks have not begun, so a fast producer holds only so much
// work at a time.
class TaskQueue {
  public:
    TaskQueue(unsigned threads, std::size_t waiting);
    void add(std::function<void()> task);
    // Waits for every task added; an exception of a task is thrown again here.
    void finish();
    // Tasks not begun are dropped; running ones end first (after a failure of the producer).
    ~TaskQueue();
    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;

  private:
    void work();
    void stop();

    std::mutex lock_;
    std::condition_variable ready_, room_;
    std::deque<std::function<void()>> tasks_;
    unsigned threads_;
    std::size_t waiting_;
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::vector<std::thread> workers_;
};

}  // namespace kintaly::text
