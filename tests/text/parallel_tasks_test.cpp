// Work spread over threads: how many a setting allows, every task run once, a failure carried.
#include "text/parallel_tasks.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kintaly::text {
namespace {

TEST(ParallelTasks, KintalyThreadsIsAWholeNumberFromOne) {
    unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    struct Case {
        const char* setting;
        unsigned threads;
    } cases[] = {{"1", 1},      {"12", 12},    {nullptr, cores},
                 {"", cores},   {"0", cores},  {"-2", cores},
                 {"3x", cores}, {" 3", cores}, {"99999999999", cores}};
    for (const Case& c : cases)
        EXPECT_EQ(threadsOffered(c.setting), c.threads) << (c.setting ? c.setting : "unset");
}

TEST(ParallelTasks, EveryTaskRunsOnceAndAFailureComesBackAfterTheRest) {
    for (unsigned threads : {1U, 4U, 64U}) {
        std::vector<std::atomic<int>> runs(100);
        std::vector<std::function<void()>> tasks;
        for (std::size_t i = 0; i < runs.size(); ++i) tasks.emplace_back([&runs, i] { ++runs[i]; });
        runTasks(tasks, threads);
        for (const auto& r : runs) EXPECT_EQ(r.load(), 1) << threads;

        std::atomic<int> ended{0};
        std::vector<std::function<void()>> failing(20, [&ended] { ++ended; });
        failing[3] = [] { throw std::runtime_error("task 3"); };
        EXPECT_THROW(runTasks(failing, threads), std::runtime_error) << threads;
        EXPECT_EQ(ended.load(), 19) << threads;
    }
    runTasks({}, 4);  // nothing to do
}

TEST(ParallelTasks, AQueueRunsWhatItIsGivenAndCarriesAFailure) {
    std::vector<std::atomic<int>> runs(200);
    {
        TaskQueue queue(3, 2);
        for (std::size_t i = 0; i < runs.size(); ++i) queue.add([&runs, i] { ++runs[i]; });
        queue.finish();
    }
    for (const auto& r : runs) EXPECT_EQ(r.load(), 1);
    TaskQueue failing(4, 8);
    for (int i = 0; i < 50; ++i)
        failing.add([i] {
            if (i == 7) throw std::runtime_error("task 7");
        });
    EXPECT_THROW(failing.finish(), std::runtime_error);
    TaskQueue unfinished(2, 4);  // left without finish: it ends with what has begun
    for (int i = 0; i < 10; ++i) unfinished.add([] {});
}

}  // namespace
}  // namespace kintaly::text
