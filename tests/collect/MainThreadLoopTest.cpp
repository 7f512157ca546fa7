/*
 * Tests the loop through which worker threads have steps run on the main thread. A worker hands a
 * step to Run and blocks until PumpUntil has executed it or Close gives it up. Wake makes the
 * pumping thread look at its end condition again without a step.
 */
#include "collect/MainThreadLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace corvane::collect {
namespace {

TEST(MainThreadLoopTest, StepsRunOnThePumpingThreadAndWorkersWaitForThem) {
    MainThreadLoop loop;
    const auto mainId = std::this_thread::get_id();
    std::atomic<int> ran{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) {
        workers.emplace_back([&] {
            for (int step = 0; step < 25; ++step) {
                int seen = -1;
                ASSERT_TRUE(loop.Run([&] {
                    EXPECT_EQ(std::this_thread::get_id(), mainId);
                    seen = ++ran;
                }));
                EXPECT_GT(seen, 0); // the step had run when Run returned
            }
        });
    }
    // Four workers with 25 steps each make 100. Pumping must come before the joins: a worker
    // blocked in Run would never finish.
    loop.PumpUntil([&] { return ran == 100; });
    for (std::thread& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(ran, 100);
}

TEST(MainThreadLoopTest, WakeEndsTheWaitWithoutAStep) {
    MainThreadLoop loop;
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The flag is set before the wake, so the condition already holds when the pumping thread
        // looks again.
        finished = true;
        loop.Wake();
    });
    // With an hour-long poll period only the wake can end this in time.
    loop.PumpUntil([&] { return finished.load(); }, std::chrono::hours(1));
    worker.join();
    EXPECT_TRUE(finished);
}

TEST(MainThreadLoopTest, CloseReleasesWaitingWorkersWithoutRunningTheirSteps) {
    MainThreadLoop loop;
    std::atomic<bool> waiting{false};
    bool stepRan = false;
    bool result = true;
    std::thread worker([&] {
        waiting = true;
        result = loop.Run([&] { stepRan = true; });
    });
    while (!waiting) {
        std::this_thread::yield();
    }
    // The flag is raised just before Run, so it does not prove the step is queued. If Close came
    // first, Run would still return false.
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // let it queue the step
    loop.Close();
    worker.join();
    EXPECT_FALSE(result);
    EXPECT_FALSE(stepRan);
    EXPECT_FALSE(loop.Run([] {}));
}

} // namespace
} // namespace corvane::collect
