/*
 * Feeds made-up pointer, touch, key, gamepad and wheel events to an InputSystem and checks what it
 * reports frame by frame. Injected events wait until beginFrame, which turns them into the state
 * of that frame. Edges such as a key going down last one frame, while held state stays until the
 * release. Each test has its own InputSystem, so nothing carries over between them.
 */
#include "engine/input/input_system.h"

#include <gmock/gmock.h>

#include <vector>

namespace hauler::test {
namespace {

struct Frame {
  std::vector<TouchPhase> phases;
  std::vector<int> ids;
};

// Starts a frame and copies its touches into plain lists for the matchers. The system itself keeps
// the state, so a test can still read positions from it afterwards.
Frame step(InputSystem& in) {
  in.beginFrame();
  Frame f;
  for (const Touch& t : in.touches()) {
    f.phases.push_back(t.phase);
    f.ids.push_back(t.fingerId);
  }
  return f;
}

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using P = TouchPhase;

TEST(InputSystemTest, PointerGoesThroughEveryPhaseOnePerFrame) {
  InputSystem in;
  in.injectPointerDown({10, 20});
  EXPECT_THAT(step(in).phases, ElementsAre(P::Began));
  EXPECT_EQ(in.touches()[0].position, Vec2(10, 20));
  EXPECT_EQ(in.touches()[0].deltaPosition, Vec2(0, 0));

  in.injectPointerMove({15, 18});
  EXPECT_THAT(step(in).phases, ElementsAre(P::Moved));
  // The delta is measured from the previous frame: (15 - 10, 18 - 20) is (5, -2).
  EXPECT_EQ(in.touches()[0].deltaPosition, Vec2(5, -2));

  // Nothing was injected for this frame, so the held pointer is reported as Stationary.
  EXPECT_THAT(step(in).phases, ElementsAre(P::Stationary));
  in.injectPointerUp({15, 18});
  EXPECT_THAT(step(in).phases, ElementsAre(P::Ended));
  EXPECT_THAT(step(in).phases, IsEmpty());
}

TEST(InputSystemTest, TapBetweenTwoFramesIsNotLost) {
  InputSystem in;
  in.injectPointerDown({1, 1});
  in.injectPointerUp({1, 1});
  EXPECT_THAT(step(in).phases, ElementsAre(P::Began));
  // Down and up arrived before the same frame, but a finger shows one phase per frame, so the up
  // is held back for the next.
  EXPECT_THAT(step(in).phases, ElementsAre(P::Ended));
  EXPECT_THAT(step(in).phases, IsEmpty());
}

TEST(InputSystemTest, FingersKeepTheirIdsAndNewOnesTakeTheLowestFree) {
  InputSystem in;
  in.injectPointerDown({0, 0});
  in.injectTouch(7, {5, 5}, P::Began);
  EXPECT_THAT(step(in).ids, ElementsAre(0, 7));
  in.injectTouch(7, {5, 5}, P::Cancelled);
  EXPECT_THAT(step(in).phases, ElementsAre(P::Stationary, P::Cancelled));
  in.injectPointerUp({0, 0});
  // The first step reports Ended and the second drops the touch, which frees id 0 for the next
  // pointer.
  step(in);
  step(in);
  in.injectPointerDown({3, 3});
  EXPECT_THAT(step(in).ids, ElementsAre(0));
}

TEST(InputSystemTest, KeysReportEdgesForOneFrameAndHeldStateUntilReleased) {
  InputSystem in;
  in.injectKey(Key::W, true);
  in.beginFrame();
  EXPECT_TRUE(in.key(Key::W));
  EXPECT_TRUE(in.keyDown(Key::W));
  in.beginFrame();
  EXPECT_TRUE(in.key(Key::W));
  EXPECT_FALSE(in.keyDown(Key::W));
  in.injectKey(Key::W, false);
  in.injectKey(Key::Escape, true);
  in.beginFrame();
  EXPECT_FALSE(in.key(Key::W));
  EXPECT_TRUE(in.keyUp(Key::W));
  // Escape going down also counts as the back button.
  EXPECT_TRUE(in.backPressed());
}

TEST(InputSystemTest, GamepadAxesClampAndButtonsEdge) {
  InputSystem in;
  in.injectGamepadAxis(GamepadAxis::LeftX, -3.0f);
  in.injectGamepadButton(GamepadButton::South, true);
  in.beginFrame();
  // -3 is outside the axis range and is cut to -1.
  EXPECT_FLOAT_EQ(in.gamepadAxis(GamepadAxis::LeftX), -1.0f);
  EXPECT_TRUE(in.gamepadButtonDown(GamepadButton::South));
  in.beginFrame();
  EXPECT_TRUE(in.gamepadButton(GamepadButton::South));
  EXPECT_FALSE(in.gamepadButtonDown(GamepadButton::South));
}

TEST(InputSystemTest, WheelNotchesAddUpWithinAFrameAndLastOneFrame) {
  InputSystem in;
  in.injectWheel({0, -1});
  in.injectWheel({1, -2});
  in.beginFrame();
  // Both notches fall in one frame and add up by axis: (0 + 1, -1 - 2) is (1, -3).
  EXPECT_EQ(in.wheel(), (Vec2{1, -3}));
  in.beginFrame();
  EXPECT_EQ(in.wheel(), (Vec2{0, 0}));
}

TEST(InputSystemTest, KeyNamesRoundTrip) {
  // Goes through the keys by number, so it relies on Key values running from 0 without gaps.
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    const auto k = static_cast<Key>(i);
    EXPECT_EQ(keyFromName(keyName(k)), k);
  }
  EXPECT_EQ(keyFromName("Nope"), std::nullopt);
}

}  // namespace
}  // namespace hauler::test
