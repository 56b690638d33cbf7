// The background loop: a step that has more to do runs again at once, one with nothing waits for the pause,
// one that is done ends the thread, and no step runs once Stop has returned.
#include "BackgroundLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using plotimport::BackgroundLoop;
using namespace std::chrono_literals;

TEST(BackgroundLoop, AStepThatIsDoneEndsTheThreadByItself) {
    std::atomic<int> calls{0};
    BackgroundLoop loop([&] { return ++calls < 4 ? BackgroundLoop::Step::kMore : BackgroundLoop::Step::kDone; }, 1h);
    ASSERT_TRUE(loop.Running());
    // Four steps without a pause between them, though the pause is an hour.
    for (int wait = 0; wait < 400 && calls.load() < 4; ++wait) std::this_thread::sleep_for(5ms);
    EXPECT_EQ(calls.load(), 4);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(calls.load(), 4) << "no step after the one that was done";
    loop.Stop();
    EXPECT_FALSE(loop.Running());
}

TEST(BackgroundLoop, AnIdleStepWaitsForThePauseAndStopEndsTheWaitAtOnce) {
    std::atomic<int> calls{0};
    const auto started = std::chrono::steady_clock::now();
    BackgroundLoop loop([&] { return ++calls, BackgroundLoop::Step::kIdle; }, 1h);
    for (int wait = 0; wait < 400 && calls.load() < 1; ++wait) std::this_thread::sleep_for(5ms);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(calls.load(), 1) << "the second step waits for the pause";
    loop.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s) << "Stop does not wait out the pause";
    EXPECT_EQ(calls.load(), 1);
}

}  // namespace
