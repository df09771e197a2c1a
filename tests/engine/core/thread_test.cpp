/*
 * Runs a small cThread subclass through its life: listed when built, idle until resumed, held by a
 * suspension and ended by a stop. Its body counts periods and sets an event after each one, so a
 * test waits on the event with a time limit and then compares the count.
 */
#include "engine/core/thread.h"

#include "platform/system/sync.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

namespace {

class CountingThread : public cThread {
public:
    explicit CountingThread(uint32_t period) : m_period(period) {}
    // Run uses the members below, and they are gone once the base destructor starts, so the thread
    // has to end here.
    ~CountingThread() override { Stop(); }
    void Run() override {
        while (WaitPeriod(m_period)) {
            ++m_steps;
            m_stepped.Set();
        }
        // Reached when WaitPeriod gives false, so a true flag means the body left its loop and
        // returned normally.
        m_returned = true;
    }
    uint32_t m_period;
    std::atomic<int> m_steps{0};
    std::atomic<bool> m_returned{false};
    cEvent m_stepped;
};

TEST(Thread, NeverResumedBodyNeverRuns) {
    auto* thread = new CountingThread(1);
    EXPECT_NE(std::find(cThread::ThreadList().begin(), cThread::ThreadList().end(), thread),
              cThread::ThreadList().end());
    delete thread;
    EXPECT_EQ(std::find(cThread::ThreadList().begin(), cThread::ThreadList().end(), thread),
              cThread::ThreadList().end());
}

TEST(Thread, ResumeRunsSuspendHoldsStopEnds) {
    CountingThread thread(1);
    EXPECT_EQ(thread.m_steps, 0);
    thread.Resume();
    ASSERT_TRUE(thread.m_stepped.Wait(5000));

    thread.Suspend();
    // One step may be under way when the suspension lands; after that the count stays.
    thread.m_stepped.Wait(50);
    const int held = thread.m_steps;
    EXPECT_FALSE(thread.m_stepped.Wait(100));
    EXPECT_EQ(thread.m_steps, held);

    thread.Resume();
    ASSERT_TRUE(thread.m_stepped.Wait(5000));
    EXPECT_GT(thread.m_steps, held);

    thread.Stop();
    EXPECT_TRUE(thread.m_returned);
}

TEST(Thread, StopWakesALongWait) {
    CountingThread thread(60000);
    thread.Resume();
    thread.Stop(); // returns at once instead of after the period
    EXPECT_TRUE(thread.m_returned);
    // The interrupted wait gives false, which skips the increment, so no step is counted.
    EXPECT_EQ(thread.m_steps, 0);
}

TEST(Thread, RemoveFromThreadListFindsOnce) {
    CountingThread thread(1);
    EXPECT_TRUE(cThread::RemoveFromThreadList(&thread));
    EXPECT_FALSE(cThread::RemoveFromThreadList(&thread));
}

} // namespace
