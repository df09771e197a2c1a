/*
 * Drives the timer manager and single timers from a clock that moves only when told to, so elapsed
 * times are known exactly. Each manager test starts with a fresh singleton list and the clock at
 * 1000 ms, creates the manager, then advances the clock and updates it once per frame. The manager
 * has to exist before the first frame, because that frame is measured from its creation. The
 * single-timer tests switch the manual clock on and off themselves.
 */
#include "engine/core/timermanager.h"

#include "engine/core/timer.h"
#include "platform/system/manualclock.h"
#include "platform/system/mmtimer.h"

#include <gtest/gtest.h>

namespace {

// The manual clock counts nanoseconds, so 20 * MS is a frame of 0.02 s.
constexpr uint64_t MS = 1000000;

class TimerManagerTest : public testing::Test {
protected:
    void SetUp() override {
        InitSingletonList();
        UseManualMultimediaClock(true, 1000 * MS);
        SetTimerCapsAvailable(true);
    }
    void TearDown() override {
        DestroyAllSingletons();
        UseManualMultimediaClock(false);
        SetTimerCapsAvailable(true);
    }
    // One frame that took the given milliseconds.
    static void Frame(cTimerManager* manager, uint64_t ns) {
        AdvanceManualMultimediaClock(ns);
        manager->Update();
    }
};

TEST_F(TimerManagerTest, RaisesResolutionAndRestoresItAtTeardown) {
    // Taken before Instance creates the manager, so the test compares a difference and does not
    // depend on periods raised elsewhere.
    const int before = RaisedTimerPeriods();
    cTimerManager* manager = cTimerManager::Instance();
    EXPECT_EQ(manager->m_period, 1u);
    EXPECT_FALSE(manager->m_main_clock->m_high_resolution);
    EXPECT_EQ(RaisedTimerPeriods(), before + 1);
    // TearDown makes this call again, so it has to cope with singletons that are already gone.
    DestroyAllSingletons();
    EXPECT_EQ(RaisedTimerPeriods(), before);
}

TEST_F(TimerManagerTest, WithoutTimerCapsTheMainClockUsesTheCounter) {
    SetTimerCapsAvailable(false);
    const int before = RaisedTimerPeriods();
    cTimerManager* manager = cTimerManager::Instance();
    EXPECT_EQ(manager->m_period, 0u);
    EXPECT_TRUE(manager->m_main_clock->m_high_resolution);
    EXPECT_EQ(RaisedTimerPeriods(), before);
    Frame(manager, 20 * MS);
    EXPECT_FLOAT_EQ(manager->m_frame_time, 0.02f);
}

TEST_F(TimerManagerTest, FrameTimeIsClamped) {
    struct Case {
        uint64_t elapsed_ns;
        float expected;
    };
    const Case cases[] = {
        {0, 0.001f},       // no time at all
        {500000, 0.001f},  // half a millisecond
        {16 * MS, 0.016f}, // an ordinary frame
        {100 * MS, 0.1f},  // exactly the limit
        {2000 * MS, 0.1f}, // a stall
    };
    // One manager serves all the cases, since each frame is measured from the update before it.
    cTimerManager* manager = cTimerManager::Instance();
    for (const Case& c : cases) {
        Frame(manager, c.elapsed_ns);
        EXPECT_NEAR(manager->m_frame_time, c.expected, 1e-6f) << c.elapsed_ns;
    }
}

TEST_F(TimerManagerTest, FirstFrameIsTimeSinceCreationClamped) {
    cTimerManager* manager = cTimerManager::Instance();
    Frame(manager, 30 * MS);
    EXPECT_FLOAT_EQ(manager->m_frame_time, 0.03f);
}

TEST_F(TimerManagerTest, FpsCountsFramesOfAWholeSecond) {
    cTimerManager* manager = cTimerManager::Instance();
    // 1/8 s frames sum to exactly 1 s in float at the 8th frame.
    for (int frame = 1; frame < 8; ++frame)
        Frame(manager, 125 * MS);
    // Seven frames add up to 0.875 s, so no second is complete and no rate has been published.
    EXPECT_EQ(manager->m_fps, 0);
    Frame(manager, 125 * MS);
    EXPECT_EQ(manager->m_fps, 8);
    EXPECT_EQ(manager->m_frame_count, 0);
}

TEST_F(TimerManagerTest, StallCompletesTheSecondTwice) {
    cTimerManager* manager = cTimerManager::Instance();
    Frame(manager, 10 * MS);
    Frame(manager, 10 * MS);
    Frame(manager, 2000 * MS);
    EXPECT_FLOAT_EQ(manager->m_frame_time, 0.1f);
    // The rate runs on real time, not on the clamped frame time: 0.01 + 0.01 + 2 s completes a
    // second, while the clamped sum would be only 0.12 s.
    EXPECT_EQ(manager->m_fps, 3);
    Frame(manager, 10 * MS);
    // Completing a second takes one second off the sum and keeps the rest: 2.02 - 1 + 0.01 = 1.03
    // s, so this single frame completes another.
    EXPECT_EQ(manager->m_fps, 1);
}

TEST_F(TimerManagerTest, FrameTimeKeepsPrecisionInLongSessions) {
    cTimerManager* manager = cTimerManager::Instance();
    Frame(manager, 36ull * 3600 * 1000 * MS); // 36 hours in
    // 36 hours are 129600 s, where neighbouring floats lie about 0.008 s apart. A difference of
    // two float totals could not give 17 ms within the tolerance.
    Frame(manager, 17 * MS);
    EXPECT_NEAR(manager->m_frame_time, 0.017f, 1e-5f);
}

TEST_F(TimerManagerTest, FreedSlotsAreReusedOldestFirst) {
    cTimerManager* manager = cTimerManager::Instance(); // the main clock holds slot 0
    cTimer* a = manager->CreateTimer(0, false);
    cTimer* b = manager->CreateTimer(0, false);
    cTimer* c = manager->CreateTimer(0, false);
    ASSERT_EQ(manager->m_timers.size(), 4u);
    // Slot 2 is freed before slot 1, so the next two timers take 2 and then 1. The null and the
    // unknown timer must free nothing, or a later timer would land in a wrong slot.
    manager->RemoveTimer(b);
    manager->RemoveTimer(a);
    manager->RemoveTimer(nullptr);
    cTimer foreign(false, 0);
    manager->RemoveTimer(&foreign);
    cTimer* d = manager->CreateTimer(0, false);
    cTimer* e = manager->CreateTimer(0, false);
    EXPECT_EQ(manager->m_timers[2], d);
    EXPECT_EQ(manager->m_timers[1], e);
    EXPECT_EQ(manager->m_timers[3], c);
    EXPECT_EQ(manager->m_timers.size(), 4u);
    EXPECT_EQ(manager->m_used.size(), 4u);
}

TEST(TimerTest, SetSecondsThenGetSeconds) {
    UseManualMultimediaClock(true, 12345 * MS);
    for (bool high_resolution : {false, true}) {
        cTimer timer(high_resolution, 0);
        AdvanceManualMultimediaClock(250 * MS);
        EXPECT_NEAR(timer.GetSeconds(), 0.25f, 1e-6f);
        timer.SetSeconds(5);
        EXPECT_NEAR(timer.GetSeconds(), 5.0f, 1e-6f);
        AdvanceManualMultimediaClock(1500 * MS);
        EXPECT_NEAR(timer.GetSeconds(), 6.5f, 1e-6f);
    }
    UseManualMultimediaClock(false);
}

TEST(TimerTest, MillisecondClockSurvivesTheWrap) {
    UseManualMultimediaClock(true, (uint64_t{0xFFFFFFFF} - 100) * MS);
    cTimer timer(false, 0);
    AdvanceManualMultimediaClock(300 * MS);
    // A 32-bit millisecond count goes from 2^32 - 101 to 199 here; the unsigned difference is
    // still 300.
    EXPECT_NEAR(timer.GetSeconds(), 0.3f, 1e-6f);
    UseManualMultimediaClock(false);
}

} // namespace
