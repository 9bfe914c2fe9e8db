// Control sounds, the UI motion components, the alpha tap mask and the full-screen switch.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/settings/settings_store.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/camera/alpha_button_click_mask.h"
#include "game/camera/controlls_sound.h"
#include "game/camera/cross_fade.h"
#include "game/camera/full_screen_controller.h"
#include "game/camera/ui_motion.h"
#include "game/level/game_manager.h"
#include "tests/engine/ui/ui_fixture.h"

namespace hauler::test {
namespace {

// Adds tweens, audio and settings to the UI fixture for all the tests below. Audio opens no
// device, so playback can be checked on a machine without sound.
class ControlsMotionTest : public UiFixture {
 protected:
  ControlsMotionTest() {
    engine->addSubsystem<TweenSystem>(*engine);
    engine->addSubsystem<AudioSystem>(AudioOptions{.openDevice = false});
    store = &engine->addSubsystem<SettingsStore>();
  }
  /// Runs whole frames at 60 a second until `s` seconds have passed.
  void run(double s) { seconds(s); }
  static constexpr double kFrame = 1.0 / 60.0;
  SettingsStore* store = nullptr;
};

// --- Control sounds ---

class ControllsSoundTest : public ControlsMotionTest {
 protected:
  ControllsSoundTest() {
    GameObject& gmObj = engine->createObject("GameManager");
    gmObj.setActive(false);  // its set-up of a level is not wanted here
    gm = &gmObj.addComponent<GameManager>();
    // The manager's object stays inactive, so the test publishes the instance itself; the sound
    // component is given no other reference to it.
    GameManager::_instance.publish(*gm);
    gm->reverseClip = std::make_shared<AudioClip>("reverse", 1.0f);
    Button& b = button("GasAccel", {0, 0});
    source = &b.gameObject()->addComponent<AudioSource>();
    // The source starts disabled, which lets the tests read enabled() as the sign that a sound was
    // started.
    source->setEnabled(false);
    sound = &b.gameObject()->addComponent<ControllsSound>();
    // shared_from_this() yields a pointer to a base type, so it is cast back to AudioSource. The
    // Ref then shares ownership with the component's own pointer instead of starting a second
    // count.
    sound->mySound = Ref<AudioSource>(std::static_pointer_cast<AudioSource>(source->shared_from_this()));
    sound->myClip = std::make_shared<AudioClip>("gas", 1.0f);
  }
  // The point lies on the button placed at offset {0, 0}. Injecting only supplies the event; the
  // frame after it lets the UI act on it.
  void press() {
    input->injectPointerDown({640, 360});
    frames(1);
  }
  void release() {
    input->injectPointerUp({640, 360});
    frames(1);
  }
  GameManager* gm = nullptr;
  AudioSource* source = nullptr;
  ControllsSound* sound = nullptr;
};

TEST_F(ControllsSoundTest, ForwardGearPlaysTheClipOnceWhilePressed) {
  press();
  EXPECT_TRUE(source->enabled());
  EXPECT_EQ(source->clip, sound->myClip);
  EXPECT_FALSE(source->loop);
  EXPECT_TRUE(source->isPlaying());
  release();
  EXPECT_FALSE(source->enabled());
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(ControllsSoundTest, ReverseWarningLoopsAfterTwoSecondsHeld) {
  gm->isReverse = true;
  press();
  // The checks at about 1.9 and 2.1 s enclose the two-second delay. Until then the source is not
  // even enabled, so the gas clip must not sound in reverse either.
  run(1.9);
  EXPECT_FALSE(source->enabled());
  run(0.2);
  EXPECT_TRUE(source->enabled());
  EXPECT_EQ(source->clip, gm->reverseClip);
  EXPECT_TRUE(source->loop);
  EXPECT_TRUE(source->isPlaying());
  release();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(ControllsSoundTest, ReleasingEarlyInReverseStartsNothing) {
  gm->isReverse = true;
  press();
  run(1.0);
  release();
  // Runs to about four seconds after the press, well past the two-second mark, so a warning that
  // release() failed to cancel would be heard.
  run(3);
  EXPECT_FALSE(source->enabled());
}

// --- Sliding and popping rows ---

TEST_F(ControlsMotionTest, MoveUISlidesEachControlInAfterItsTurn) {
  GameObject& panel = element("Panel", nullptr, {0.5f, 0.5f}, {600, 200});
  // Kept inactive until the row is filled, so that showing the panel starts the slides with the
  // list of controls complete.
  panel.setActive(false);
  auto& move = panel.addComponent<MoveUI>();
  move.fromX = -800;
  move.easetype = Ease::Linear;
  std::vector<GameObject*> row;
  for (int i = 0; i < 3; ++i) {
    row.push_back(&element(std::string("B").append(std::to_string(i)), &panel, {0.5f, 0.5f}, {100, 100}));
    move.button.push_back(row.back()->ref());
  }
  panel.setActive(true);
  auto x = [&](int i) { return row[static_cast<std::size_t>(i)]->transform().localPosition().x; };
  EXPECT_FLOAT_EQ(x(0), -800);  // all start at the far side at once
  EXPECT_FLOAT_EQ(x(2), -800);
  // Slides start at 0.2, 0.4 and 0.6 s and last 0.5 s each.
  run(0.3);
  EXPECT_GT(x(0), -800);
  EXPECT_FLOAT_EQ(x(1), -800);
  // Now at 0.5 s: the second control has been sliding since 0.4 s and the third still waits for
  // 0.6 s.
  run(0.2);
  EXPECT_GT(x(1), -800);
  EXPECT_FLOAT_EQ(x(2), -800);
  run(0.2);
  EXPECT_GT(x(2), -800);
  // 1.2 s in all, past the end of the last slide at 0.6 + 0.5 = 1.1 s. The controls land exactly
  // on their own places, x = 0.
  run(0.5);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(x(i), 0) << i;
  // Hidden mid-slide and shown again: the row still comes home.
  panel.setActive(false);
  panel.setActive(true);
  run(0.3);
  panel.setActive(false);
  panel.setActive(true);
  // The first control was part of the way in when the panel was hidden. If its goal were taken
  // from where it stood at that moment, it would stop short of 0.
  run(1.2);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(x(i), 0) << i;
}

TEST_F(ControlsMotionTest, ScaleUIPopsControlsUpInTurn) {
  GameObject& panel = element("Panel", nullptr, {0.5f, 0.5f}, {600, 200});
  panel.setActive(false);
  auto& pop = panel.addComponent<ScaleUI>();
  std::vector<GameObject*> row;
  for (int i = 0; i < 3; ++i) {
    row.push_back(&element(std::string("B").append(std::to_string(i)), &panel, {0.5f, 0.5f}, {100, 100}));
    pop.buttons.push_back(row.back()->ref());
  }
  panel.setActive(true);
  auto sx = [&](int i) { return row[static_cast<std::size_t>(i)]->transform().localScale().x; };
  EXPECT_FLOAT_EQ(sx(0), 0);
  // Only x and y are scaled; z keeps 1 throughout.
  EXPECT_FLOAT_EQ(row[0]->transform().localScale().z, 1);
  run(0.25);  // the first starts at 0.2 s, the second at 0.4 s, the third at 0.6 s
  EXPECT_GT(sx(0), 0);
  EXPECT_FLOAT_EQ(sx(1), 0);
  run(0.25);
  EXPECT_GT(sx(1), 0);
  EXPECT_FLOAT_EQ(sx(2), 0);
  // 1.25 s in all, which leaves the third control 0.65 s for its pop.
  run(0.75);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(sx(i), 1, 1e-5f) << i;
}

// --- Fades ---

class CrossFadeTest : public ControlsMotionTest {
 protected:
  // Builds the faded object while it is inactive, so that loop and the optional text are set
  // before showing it starts the fade.
  CrossFade& fader(bool withText, bool loop) {
    obj = &element("Tap", nullptr, {0.5f, 0.5f}, {300, 80});
    obj->setActive(false);
    picture = &obj->addComponent<Image>();
    if (withText) text = &obj->addComponent<Text>();
    auto& f = obj->addComponent<CrossFade>();
    f.loop = loop;
    obj->setActive(true);
    return f;
  }
  // With a text present the fade acts on the text, so that is the alpha to read.
  float alpha() const { return text ? text->alpha() : picture->alpha(); }
  GameObject* obj = nullptr;
  Image* picture = nullptr;
  Text* text = nullptr;
};

TEST_F(CrossFadeTest, WithoutLoopFadesInOnceHalfASecondAfterShowing) {
  fader(false, false);
  EXPECT_FLOAT_EQ(alpha(), 0);
  run(0.5);
  // The fade is only just due here, so a frame's worth of progress is allowed.
  EXPECT_LT(alpha(), 0.1f);
  run(0.5 + kFrame);  // the fade starts with the frame after its delayed call
  EXPECT_FLOAT_EQ(alpha(), 1);
  // Far beyond one pulse of the looping kind: a fade that repeated would be seen leaving 1.
  run(3);
  EXPECT_FLOAT_EQ(alpha(), 1);
}

TEST_F(CrossFadeTest, LoopPulsesEveryOneAndAHalfSecondsAndIgnoresPauseForTheFades) {
  fader(false, true);
  // In at 0.5-1.0, out from 1.5-2.0, in from 2.0-2.5, out from 3.0.
  const struct {
    double at;
    float alpha;
  } timeline[] = {{1.0, 1}, {1.5, 1}, {2.0, 0}, {2.5, 1}, {3.0, 1}, {3.5, 0}};
  double now = 0;
  for (const auto& t : timeline) {
    // Times are measured from the showing, so each run covers just the gap since the previous
    // sample.
    run(t.at - now);
    now = t.at;
    // One frame is about 0.033 of a half-second fade at even speed, so 0.04 forgives a fade
    // starting a frame late.
    EXPECT_NEAR(alpha(), t.alpha, 0.04f) << "at " << t.at;
  }
  // Paused half-way through the fade-out of 4.5-5.0: the fade itself still runs to its end,
  // but the next fade-in, a delayed call, waits for the game to go on.
  run(1.25);
  // 3.5 + 1.25 = 4.75 s, the middle of that fade-out.
  engine->time().setTimeScale(0);
  run(0.5);
  EXPECT_NEAR(alpha(), 0, 1e-4f);
  run(2);
  EXPECT_NEAR(alpha(), 0, 1e-4f);
}

TEST_F(CrossFadeTest, TextIsFadedRatherThanThePicture) {
  fader(true, false);
  run(1.1);
  EXPECT_FLOAT_EQ(text->alpha(), 1);
  // The picture stays fully opaque from beginning to end, also when the object is shown again
  // below and the text starts over from 0.
  EXPECT_FLOAT_EQ(picture->alpha(), 1);
  obj->setActive(false);
  obj->setActive(true);
  EXPECT_FLOAT_EQ(text->alpha(), 0);
  EXPECT_FLOAT_EQ(picture->alpha(), 1);
}

// --- Pressed controls and pulses ---

TEST_F(ControlsMotionTest, ButtonAnimationShrinksWhileHeldAlsoWhenPaused) {
  Button& b = button("Play", {0, 0});
  b.gameObject()->addComponent<ButtonAnimation>();
  // Time stands still before the press, so the shrinking can only come from unscaled time.
  engine->time().setTimeScale(0);
  input->injectPointerDown({640, 360});
  run(0.5);
  EXPECT_NEAR(b.gameObject()->transform().localScale().x, 0.9f, 1e-5f);
  EXPECT_FLOAT_EQ(b.gameObject()->transform().localScale().z, 1);
  input->injectPointerUp({640, 360});
  frames(1);
  // Exactly 1 after a single frame: letting go restores the size at once, without an animation
  // back.
  EXPECT_FLOAT_EQ(b.gameObject()->transform().localScale().x, 1);
  EXPECT_FLOAT_EQ(b.gameObject()->transform().localScale().y, 1);
}

TEST_F(ControlsMotionTest, PingPongGrowsAndShrinksWithoutEnd) {
  GameObject& o = element("Icon", nullptr, {0.5f, 0.5f}, {100, 100});
  auto& p = o.addComponent<PingPong>();
  p.effectType = Ease::Linear;
  frames(1);
  // Growth from 1.0 to 1.3 takes 0.3 s and the way back another 0.3 s, a cycle of 0.6 s. At even
  // speed a frame changes the scale by 0.0167, so the tolerance of 0.02 allows for one frame.
  run(0.3);
  EXPECT_NEAR(o.transform().localScale().x, 1.3f, 0.02f);
  run(0.3);
  EXPECT_NEAR(o.transform().localScale().x, 1.0f, 0.02f);
  // 3.0 s is five whole cycles, so the icon is back at 1.0 only if it still keeps its rhythm.
  run(3.0);
  EXPECT_NEAR(o.transform().localScale().x, 1.0f, 0.02f);
  EXPECT_FLOAT_EQ(o.transform().localScale().z, 1);
}

// --- Taps on transparent corners ---

TEST_F(ControlsMotionTest, AlphaMaskRefusesTapsOnTransparentCorners) {
  // 4 x 4 picture: opaque but for its top-left quarter.
  std::vector<std::uint8_t> px(4 * 4 * 4, 255);
  // Each pixel has four bytes with alpha last: for x = 1, y = 1 the index is (1 * 4 + 1) * 4 + 3 =
  // 23. The loops clear 4 of the 16 alphas.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) px[static_cast<std::size_t>((y * 4 + x) * 4 + 3)] = 0;
  Button& back = button("Behind", {0, 0}, {400, 400});
  // Same place and size as the button behind it and made after it, so it lies on top and gets the
  // first say on each tap.
  Button& front = button("Masked", {0, 0}, {400, 400});
  front.gameObject()->getComponent<Image>()->setSprite(makeSprite(makeTexture(4, 4, px, "masked")));
  front.gameObject()->addComponent<AlphaButtonClickMask>();
  int backClicks = 0, frontClicks = 0;
  back.onClick.addListener([&] { ++backClicks; });
  front.onClick.addListener([&] { ++frontClicks; });
  frames(1);
  // Both buttons cover x 440 to 840 and y 160 to 560. The clear quarter is x below 640 and y below
  // 360, which holds (460, 200) but not (800, 500). This tap still returns true, because the
  // button behind takes it.
  EXPECT_TRUE(ui->tap({460, 200}));  // the transparent top-left corner
  EXPECT_TRUE(ui->tap({800, 500}));  // the opaque bottom-right
  frames(1);
  EXPECT_EQ(backClicks, 1);
  EXPECT_EQ(frontClicks, 1);
}

// --- Full screen on the first launch ---

TEST_F(ControlsMotionTest, FullScreenIsSwitchedOnOnceAndRemembered) {
  Screen& screen = engine->addSubsystem<Screen>();
  std::vector<bool> switches;
  screen.setFullscreenHandler([&](bool on) {
    switches.push_back(on);
    // Reports the switch as carried out. The run without a window further down gets no such answer
    // and must leave the flag unset.
    return true;
  });
  // The settings store lives through both rounds while the controller is made anew, as on a second
  // launch.
  for (int launch = 0; launch < 2; ++launch) {
    GameObject& o = engine->createObject("FullScreen");
    o.addComponent<FullScreenController>();
    run(1.1);
    engine->destroy(o);
    frames(1);
  }
  // The list covers both launches together, so switching again on the second one would add entries
  // and fail here.
  EXPECT_EQ(switches, (std::vector<bool>{false, true}));
  EXPECT_EQ(store->getInt("EnableFullScreen"), 1);
}

TEST_F(ControlsMotionTest, WindowedRunLeavesTheScreenAndTheFlagAlone) {
  Screen& screen = engine->addSubsystem<Screen>();
  int switches = 0;
  screen.setFullscreenHandler([&](bool) {
    ++switches;
    return true;
  });
  FullScreenController::keepWindowed = true;
  engine->createObject("FullScreen").addComponent<FullScreenController>();
  run(2);
  EXPECT_EQ(switches, 0);
  // Writing the key would use up the one-time switch, and a later ordinary launch would stay
  // windowed.
  EXPECT_FALSE(store->hasKey("EnableFullScreen"));
}

TEST_F(ControlsMotionTest, RunWithoutAWindowLeavesTheFlagForTheFirstWindowedLaunch) {
  engine->addSubsystem<Screen>();  // headless: no window answers the switch
  engine->createObject("FullScreen").addComponent<FullScreenController>();
  run(2);
  EXPECT_FALSE(store->hasKey("EnableFullScreen"));
}

}  // namespace
}  // namespace hauler::test
