#include "game/world/route.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace hauler {
namespace {

constexpr float kPi = 3.14159265f;

// 100 m north (+z), a right quarter turn of radius 50 round (50, 100), then 100 m east (+x).
Route straightTurnStraight() {
  const RouteSegment segs[] = {{100, 0, 0}, {0, 90, 50}, {100, 0, 0}};
  return Route::fromSegments({0, 0, 0}, 0, segs);
}

float angleDiff(float a, float b) { return std::abs(std::remainder(a - b, 360.0f)); }

TEST(Route, ArcLengthPointsAndHeadingsOnAKnownShape) {
  const Route r = straightTurnStraight();
  const float arc = 50 * kPi / 2;
  EXPECT_NEAR(r.length(), 200 + arc, 0.05f);

  struct Case {
    float s;
    Vec3 point;
    float heading;
  };
  const float c45 = 50 - 50 * std::cos(kPi / 4), s45 = 100 + 50 * std::sin(kPi / 4);
  const Case cases[] = {
      {50, {0, 0, 50}, 0},           {100 + arc / 2, {c45, 0, s45}, 45},
      {100 + arc, {50, 0, 150}, 90}, {150 + arc, {100, 0, 150}, 90},
      {-10, {0, 0, 0}, 0},        // clamped to the start
      {1e6f, {150, 0, 150}, 90},  // clamped to the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s);
    const Vec3 p = r.pointAt(c.s);
    EXPECT_NEAR(p.x, c.point.x, 0.05f);
    EXPECT_NEAR(p.z, c.point.z, 0.05f);
    EXPECT_LT(angleDiff(r.headingAt(c.s), c.heading), 0.5f);
  }
  // Right of the driving direction at the start is +x.
  EXPECT_NEAR(r.rightAt(10).x, 1.0f, 1e-4f);
}

TEST(Route, HeadingTurnsSmoothlyThroughAnArc) {
  const Route r = straightTurnStraight();
  float previous = r.headingAt(0);
  float largestStep = 0;
  for (float s = 0.25f; s <= r.length(); s += 0.25f) {
    const float h = r.headingAt(s);
    largestStep = std::max(largestStep, angleDiff(h, previous));
    previous = h;
  }
  // A quarter turn of radius 50 turns 0.29 degrees per 0.25 m.
  EXPECT_LT(largestStep, 0.6f);
}

TEST(Route, LeftTurnsGoWest) {
  const RouteSegment segs[] = {{0, -90, 20}};
  const Route r = Route::fromSegments({0, 0, 0}, 0, segs);
  EXPECT_NEAR(r.pointAt(r.length()).x, -20, 0.01f);
  EXPECT_NEAR(r.pointAt(r.length()).z, 20, 0.01f);
  EXPECT_LT(angleDiff(r.headingAt(r.length()), 270), 0.5f);
}

TEST(Route, ProjectionAndLookAhead) {
  const Route r = straightTurnStraight();
  const RouteProjection right = r.project({3, 0, 40});
  EXPECT_NEAR(right.distance, 40, 1e-3f);
  EXPECT_NEAR(right.lateral, 3, 1e-3f);
  const RouteProjection left = r.project({-2, 5, 60});  // height does not count
  EXPECT_NEAR(left.lateral, -2, 1e-3f);
  EXPECT_NEAR(left.gap, 2, 1e-3f);
  // Halfway round the turn, 5 m towards its centre at (50, 100): on the right.
  const float arc = 50 * kPi / 2;
  const float d45 = 45 * std::cos(kPi / 4);
  const RouteProjection inside = r.project({50 - d45, 0, 100 + d45});
  EXPECT_NEAR(inside.distance, 100 + arc / 2, 0.2f);  // chords of 2 m
  EXPECT_NEAR(inside.lateral, 5, 0.05f);

  const Vec3 ahead = r.lookAhead({1, 0, 30}, 20);
  EXPECT_NEAR(ahead.z, 50, 1e-3f);
  EXPECT_NEAR(ahead.x, 0, 1e-3f);
  EXPECT_NEAR(r.lookAhead({0, 0, 0}, 1e5f).x, 150, 0.05f);  // stops at the end
}

TEST(Route, ProjectNearKeepsToTheLegBeingDriven) {
  // Out 100 m, a hairpin of radius 10, back 100 m: the legs are 20 m apart.
  const RouteSegment segs[] = {{100, 0, 0}, {0, 180, 10}, {100, 0, 0}};
  const Route r = Route::fromSegments({0, 0, 0}, 0, segs);
  const Vec3 p{8, 0, 50};  // nearer the outbound leg
  EXPECT_NEAR(r.project(p).distance, 50, 0.01f);
  const float back = 100 + 10 * kPi + 50;
  const RouteProjection near = r.projectNear(p, back, 30);
  EXPECT_NEAR(near.distance, back, 0.05f);
  EXPECT_NEAR(near.gap, 12, 0.01f);
}

TEST(Route, SampleKeepsOffsetsOnTheRightOfTravel) {
  const RouteSegment segs[] = {{100, 0, 0}};
  const Route r = Route::fromSegments({0, 0, 0}, 0, segs);
  const auto forward = r.sample(20, 80, 10, 2);
  ASSERT_EQ(forward.size(), 7u);
  EXPECT_FLOAT_EQ(forward.front().z, 20);
  EXPECT_NEAR(forward.front().x, 2, 1e-4f);
  const auto back = r.sample(80, 20, 10, 2);
  ASSERT_EQ(back.size(), 7u);
  EXPECT_FLOAT_EQ(back.front().z, 80);
  EXPECT_NEAR(back.front().x, -2, 1e-4f);  // driving south, right is -x
}

TEST(Route, NeedsTwoDistinctPoints) {
  EXPECT_THROW(Route({{1, 0, 1}, {1, 0, 1}}), std::invalid_argument);
  EXPECT_THROW(Route(std::vector<Vec3>{}), std::invalid_argument);
  EXPECT_NO_THROW(Route({{0, 0, 0}, {0, 0, 0}, {0, 0, 5}}));
}

TEST(Route, CornersOfAPlainPolylineTurnOverAShortStretch) {
  const Route r({{0, 0, 0}, {0, 0, 50}, {50, 0, 50}});
  EXPECT_LT(angleDiff(r.headingAt(45), 0), 0.01f);  // well before the corner: still north
  EXPECT_LT(angleDiff(r.headingAt(50), 45), 0.01f);
  EXPECT_LT(angleDiff(r.headingAt(55), 90), 0.01f);
}

}  // namespace
}  // namespace hauler
