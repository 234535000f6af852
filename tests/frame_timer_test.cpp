#include <gtest/gtest.h>

#include "platform/dx_timer.h"

TEST(FrameTimer, DueAtLeastAnIntervalAfterTheLastCallWithoutCatchUp) {
  TDXTimer t;
  t.Restart(1000);
  EXPECT_FALSE(t.Due(1032));
  EXPECT_TRUE(t.Due(1033));
  t.MarkCalled(1100);  // late: the next is due 33 ms after this call, not sooner
  EXPECT_FALSE(t.Due(1132));
  EXPECT_TRUE(t.Due(1133));
  EXPECT_EQ(t.NextDueMs(), 1133u);
}

TEST(FrameTimer, DueAcrossTheMillisecondClockWrap) {
  TDXTimer t;
  t.Restart(0xFFFFFFF0u);
  EXPECT_FALSE(t.Due(0x00000005u));
  EXPECT_TRUE(t.Due(0x00000011u));
}

TEST(FrameTimer, FrameRateIsZeroUntilTheFirstFullSecondThenRounded) {
  struct Case {
    int interval;  // ms between calls
    int expected;
  };
  // 1000 ms of 33 ms calls: the measure falls on the first call at or after
  // one second, counting every call since the start, this one included.
  for (const Case c : {Case{33, 30}, Case{40, 25}, Case{100, 10}, Case{16, 62}}) {
    TDXTimer t;
    t.Restart(0);
    std::uint32_t now = 0;
    int calls = 0;
    while (now < 1000) {
      EXPECT_EQ(t.FrameRate(), 0);
      now += std::uint32_t(c.interval);
      t.MarkCalled(now);
      ++calls;
    }
    // calls * 1000 / now, rounded half to even.
    EXPECT_EQ(t.FrameRate(), c.expected) << "interval " << c.interval << " calls " << calls << " at " << now;
  }
}

TEST(FrameTimer, MeasureStartsAnewAfterEachMeasurement) {
  TDXTimer t;
  t.Restart(0);
  for (std::uint32_t now = 50; now <= 1000; now += 50) t.MarkCalled(now);
  EXPECT_EQ(t.FrameRate(), 20);
  // Slower second: 10 calls in the next 1000 ms.
  for (std::uint32_t now = 1100; now <= 2000; now += 100) t.MarkCalled(now);
  EXPECT_EQ(t.FrameRate(), 10);
}

TEST(FrameTimer, AStartDueNowCallsAtOnceThenKeepsThePace) {
  for (std::uint32_t start : {0u, 20u, 5000u}) {
    TDXTimer t;
    t.RestartDueNow(start);
    EXPECT_TRUE(t.Due(start)) << start;
    t.MarkCalled(start);
    EXPECT_FALSE(t.Due(start + 32)) << start;
    EXPECT_TRUE(t.Due(start + 33)) << start;
    // The frame rate is measured from the start, not from an interval before it.
    for (std::uint32_t at = start + 33; at < start + 1000; at += 33) t.MarkCalled(at);
    EXPECT_EQ(t.FrameRate(), 0) << start;
    t.MarkCalled(start + 1023);
    EXPECT_EQ(t.FrameRate(), 31) << start;  // 32 calls in 1023 ms
  }
}
