/*
 * Checks the easing curves as plain functions of time: exact values at known points, fixed ends,
 * overshoot, and the names used to look them up. A shared list of curves drives the tests that
 * must hold for each of them.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hauler::test {
namespace {

// Kept by hand: a new curve is covered by the end-point and name tests only once it is added here.
constexpr Ease kAllCurves[] = {Ease::Linear,    Ease::InQuad,     Ease::OutQuad,   Ease::InOutQuad, Ease::InCubic,
                               Ease::OutCubic,  Ease::InOutCubic, Ease::InCirc,    Ease::OutCirc,   Ease::InOutCirc,
                               Ease::InExpo,    Ease::OutExpo,    Ease::InOutExpo, Ease::InBack,    Ease::OutBack,
                               Ease::InOutBack, Ease::Spring};

TEST(EaseTest, CurvesMatchTheStandardEquationsAtKnownPoints) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // The values follow from the formulas: OutExpo at 0.1 is 1 - 2^-1 = 0.5, and InOutCubic at 0.75
  // is 1 - 0.5^3 / 2 = 0.9375.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::OutExpo, 0.1f, 0.5f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InBack, 0.5f, -0.0876975f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(evaluateEase(c.ease, c.t), c.expected, 1e-5f) << easeName(c.ease) << " at " << c.t;
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
  for (Ease e : kAllCurves) {
    // The bare exponential formula gives 2^-10, about 0.001, at the start, so the ends need exact
    // handling.
    EXPECT_FLOAT_EQ(evaluateEase(e, 0.0f), 0.0f) << easeName(e);
    EXPECT_FLOAT_EQ(evaluateEase(e, 1.0f), 1.0f) << easeName(e);
    EXPECT_FLOAT_EQ(evaluateEase(e, 1.5f), 1.0f) << easeName(e) << " clamps past the end";
  }
}

TEST(EaseTest, SpringAndBackOvershootBeforeSettling) {
  for (Ease e : {Ease::Spring, Ease::OutBack}) {
    float peak = 0;
    // Samples the curve in steps of 0.01 to find its highest point.
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, evaluateEase(e, i / 100.0f));
    EXPECT_GT(peak, 1.02f) << easeName(e);
    EXPECT_NEAR(evaluateEase(e, 0.98f), 1.0f, 0.02f) << easeName(e);
  }
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesAreRejected) {
  for (Ease e : kAllCurves) EXPECT_EQ(easeFromName(easeName(e)), e);
  EXPECT_EQ(easeFromName("easeOutExpo"), Ease::OutExpo);
  // An unknown name gives no value rather than a default curve.
  EXPECT_EQ(easeFromName("bouncy"), std::nullopt);
}

}  // namespace
}  // namespace hauler::test
