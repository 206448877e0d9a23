/*
 * Runs work on several threads in two ways: a list known beforehand, shared out by a counter, and
 * a queue of limited length that is fed while workers empty it. Both keep the first exception a
 * task throws and rethrow it on the calling thread once the workers have been joined. The list
 * runs on to its end after a failure, whereas the queue drops what still waits.
 */
#include "text/parallel_tasks.hpp"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace kintaly::text {

unsigned threadsOffered(const char* setting) {
    if (setting && *setting) {
        unsigned n = 0;
        const char* end = setting + std::strlen(setting);
        // The whole setting must be a number of at least 1: "4" gives 4, while "4x" and "0" fall
        // through to the machine's own count, which may be reported as 0.
        auto [past, error] = std::from_chars(setting, end, n);
        if (error == std::errc() && past == end && n >= 1) return n;
    }
    return std::max(1U, std::thread::hardware_concurrency());
}

void runTasks(std::span<const std::function<void()>> tasks, unsigned threads) {
    std::size_t workers = std::min<std::size_t>(std::max(1U, threads), tasks.size());
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < tasks.size();) {
            try {
                tasks[i]();
            } catch (...) {
                std::lock_guard lock(failureLock);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    {
        // The calling thread is a worker too, so the pool starts at 1. Leaving this block joins
        // the pool, after which failure can be read without the lock.
        std::vector<std::jthread> pool;
        try {
            for (std::size_t w = 1; w < workers; ++w) pool.emplace_back(work);
        } catch (const std::system_error&) {  // no room for another thread: fewer do it all
        }
        work();
    }
    if (failure) std::rethrow_exception(failure);
}

void eachRange(std::size_t count, unsigned threads,
               const std::function<void(std::size_t, std::size_t, std::size_t)>& work) {
    std::size_t ranges = rangesFor(threads);
    std::vector<std::function<void()>> tasks;
    tasks.reserve(ranges);
    // Neighbouring ranges share a bound, so nothing is skipped or done twice: 10 items in 4 ranges
    // give 0-2, 2-5, 5-7 and 7-10.
    for (std::size_t k = 0; k < ranges; ++k)
        tasks.emplace_back(
            [&work, k, ranges, count] { work(k, count * k / ranges, count * (k + 1) / ranges); });
    runTasks(tasks, threads);
}

TaskQueue::TaskQueue(unsigned threads, std::size_t waiting)
    : threads_(std::max(1U, threads)), waiting_(std::max<std::size_t>(1, waiting)) {}

// Blocks while the queue is full. workers_ and threads_ are used here without the lock, so adding
// and finishing belong to one thread.
void TaskQueue::add(std::function<void()> task) {
    {
        std::unique_lock guard(lock_);
        room_.wait(guard, [this] { return tasks_.size() < waiting_ || failure_; });
        if (failure_) return;  // finish says why
        tasks_.push_back(std::move(task));
    }
    ready_.notify_one();
    // A thread for each task until there are enough: a queue given little work starts few.
    // A machine out of room for another thread works with those it has; with none, it is out
    // of memory.
    if (workers_.size() < threads_) {
        try {
            workers_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            if (workers_.empty()) throw std::bad_alloc();
            threads_ = static_cast<unsigned>(workers_.size());
        }
    }
}

void TaskQueue::work() {
    std::unique_lock guard(lock_);
    for (;;) {
        ready_.wait(guard, [this] { return stopping_ || !tasks_.empty(); });
        if (tasks_.empty()) return;  // stopping, nothing left
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        room_.notify_one();
        // Unlocked while the task runs, so that others can take or add tasks meanwhile.
        guard.unlock();
        try {
            task();
        } catch (...) {
            guard.lock();
            if (!failure_) failure_ = std::current_exception();
            tasks_.clear();  // no use going on
            room_.notify_all();
            guard.unlock();
        }
        guard.lock();
    }
}

void TaskQueue::stop() {
    {
        std::lock_guard guard(lock_);
        // Set under the lock, or a worker about to wait could miss the wake-up. Workers still
        // empty the queue before they return.
        stopping_ = true;
    }
    ready_.notify_all();
    for (std::thread& w : workers_) w.join();
    workers_.clear();
}

void TaskQueue::finish() {
    stop();
    if (failure_) std::rethrow_exception(failure_);
}

TaskQueue::~TaskQueue() {
    {
        std::lock_guard guard(lock_);
        // Without finish, waiting tasks are dropped, running ones are waited for, and a failure is
        // not rethrown.
        tasks_.clear();
    }
    if (!workers_.empty()) stop();
}

}  // namespace kintaly::text
