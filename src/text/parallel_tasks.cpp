#include "text/parallel_tasks.hpp"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace kintaly::text {

unsigned threadsOffered(const char* setting) {
    if (setting && *setting) {
        unsigned n = 0;
        const char* end = setting + std::strlen(setting);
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
        std::vector<std::jthread> pool;
        for (std::size_t w = 1; w < workers; ++w) pool.emplace_back(work);
        work();
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace kintaly::text
