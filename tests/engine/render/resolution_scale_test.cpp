#include "engine/render/resolution_scale.h"

#include <gtest/gtest.h>

namespace hauler::test {
namespace {

constexpr double kTarget = 1.0 / 60.0;

void run(ResolutionScale& r, double frameSeconds, int windows) {
  for (int i = 0; i < windows * static_cast<int>(ResolutionScale::kWindow); ++i) r.frameDone(frameSeconds);
}

TEST(ResolutionScaleTest, FixedScaleIsClampedAndIgnoresFrameTimes) {
  ResolutionScale r;
  EXPECT_EQ(r.scale(), 1.0f);
  r.setFixed(0.2f);
  EXPECT_EQ(r.scale(), ResolutionScale::kMin);
  r.setFixed(3.0f);
  EXPECT_EQ(r.scale(), ResolutionScale::kMax);
  r.setFixed(0.75f);
  run(r, 0.1, 5);
  EXPECT_EQ(r.scale(), 0.75f);
}

TEST(ResolutionScaleTest, SlowFramesLowerTheScaleToTheFloorAndFastOnesRaiseItBack) {
  ResolutionScale r;
  r.setAutomatic(kTarget);
  run(r, 1.0 / 30.0, 1);
  const float afterOne = r.scale();
  EXPECT_LT(afterOne, 1.0f);
  EXPECT_GE(afterOne, 0.85f);  // one slow stretch moves one step, not to the floor
  run(r, 1.0 / 30.0, 20);
  EXPECT_EQ(r.scale(), ResolutionScale::kMin);
  run(r, 1.0 / 200.0, 20);
  EXPECT_EQ(r.scale(), 1.0f);
}

TEST(ResolutionScaleTest, OnTargetOrAFewSpikesKeepTheScale) {
  ResolutionScale r;
  r.setAutomatic(kTarget);
  run(r, kTarget, 10);  // vsync pins frames to the refresh: nothing to gain or lose
  EXPECT_EQ(r.scale(), 1.0f);
  // A third of a window of very slow frames (a scene load) leaves the median alone.
  for (std::size_t i = 0; i < ResolutionScale::kWindow; ++i) r.frameDone(i % 3 == 0 ? 0.5 : kTarget);
  EXPECT_EQ(r.scale(), 1.0f);
}

TEST(ResolutionScaleTest, PinnedToTheRefreshItTriesOneStepUpNowAndThenAndBacksOff) {
  ResolutionScale r;
  r.setAutomatic(kTarget);
  run(r, 1.0 / 30.0, 3);
  const float settled = r.scale();
  ASSERT_LT(settled, 0.9f);
  // Frames at the refresh interval say nothing about spare room; after ten windows one step
  // up is tried, and a slow window takes it back.
  run(r, kTarget, 9);
  EXPECT_EQ(r.scale(), settled);
  run(r, kTarget, 1);
  EXPECT_FLOAT_EQ(r.scale(), settled + 0.05f);
  run(r, 1.0 / 30.0, 1);
  EXPECT_EQ(r.scale(), settled);
  // The next try waits twice as long; a try that holds is kept.
  run(r, kTarget, 19);
  EXPECT_EQ(r.scale(), settled);
  run(r, kTarget, 1);
  EXPECT_FLOAT_EQ(r.scale(), settled + 0.05f);
  run(r, kTarget, 1);
  EXPECT_FLOAT_EQ(r.scale(), settled + 0.05f);
}

}  // namespace
}  // namespace hauler::test
