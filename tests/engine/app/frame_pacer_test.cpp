#include "engine/app/frame_pacer.h"

#include <gtest/gtest.h>

namespace hauler {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::microseconds;

constexpr double kRefresh = 1.0 / 60.0;
const auto kStep = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kRefresh));

// The pacer is fed made-up clock readings: what it is asked is when each frame may start.
TEST(FramePacerTest, FastFramesWaitForTheirSlotAndKeepTheRhythm) {
  FramePacer pacer;
  const Clock::time_point t0{};
  EXPECT_EQ(pacer.next(t0, kRefresh), t0);
  // Each frame takes 2 ms: the next one starts a whole refresh after the previous start.
  Clock::time_point start = t0;
  for (int i = 1; i <= 120; ++i) {
    const Clock::time_point next = pacer.next(start + microseconds(2000), kRefresh);
    EXPECT_EQ(next - start, kStep) << i;
    start = next;
  }
  EXPECT_EQ(start - t0, kStep * 120) << "60 frames a second, no drift";
}

TEST(FramePacerTest, ALateFrameStartsAtOnceAndAVeryLateOneStartsANewSchedule) {
  FramePacer pacer;
  const Clock::time_point t0{};
  pacer.next(t0, kRefresh);
  // A little late (one and a half refreshes): the next frame starts at once, on the old rhythm.
  const Clock::time_point slightly = t0 + kStep + kStep / 2;
  EXPECT_LE(pacer.next(slightly, kRefresh), slightly);
  // A hitch of half a second: no burst of catch-up frames afterwards.
  const Clock::time_point hitch = t0 + std::chrono::milliseconds(500);
  EXPECT_EQ(pacer.next(hitch, kRefresh), hitch);
  EXPECT_EQ(pacer.next(hitch + microseconds(1000), kRefresh), hitch + kStep);
}

TEST(FramePacerTest, NoIntervalMeansNoWaiting) {
  FramePacer pacer;
  const Clock::time_point t0{};
  pacer.next(t0, kRefresh);
  const Clock::time_point t1 = t0 + microseconds(100);
  EXPECT_EQ(pacer.next(t1, 0), t1) << "vsync paces the frames";
  EXPECT_EQ(pacer.next(t1 + microseconds(10), kPausedFrameInterval), t1 + microseconds(10)) << "a fresh schedule";
}

}  // namespace
}  // namespace hauler
