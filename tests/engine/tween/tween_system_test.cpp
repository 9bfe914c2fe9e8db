/*
 * Tests the tween system by running a real engine frame by frame and reading the objects'
 * transforms, alphas and callbacks. Each test starts tweens through the fixture's system, chains
 * options onto the returned handle, advances a chosen time and compares the result with a value
 * worked out by hand. Most tweens use the linear curve, so half the time means half the way. Later
 * tests cover tweens that end early, callbacks that start more tweens, and curve names read from
 * scene data.
 */
#include "engine/tween/tween_system.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <vector>

#include "engine/core/alpha_target.h"
#include "engine/core/component_registry.h"
#include "engine/scene/scene_loader.h"
#include "tests/support/engine_fixture.h"

namespace hauler::test {
namespace {

using ::testing::HasSubstr;

// A frame time that adds up exactly, so sample times land on whole frames.
constexpr double kDt = 1.0 / 64.0;

// The smallest component that can fade. It keeps its alpha in a public field, so tests can read it
// directly.
struct Fadeable : Component, AlphaTarget {
  float a = 1;
  float alpha() const override { return a; }
  void setAlpha(float v) override { a = v; }
};

class TweenTest : public EngineFixture {
 protected:
  // Bound while the fixture is being built, after its base class, so `engine` has to exist by
  // then.
  TweenSystem& tw = engine->addSubsystem<TweenSystem>(*engine, 8);
  // Pass times that are multiples of 1/64 s; 0.25 is 16 frames.
  void run(double s) { seconds(s, kDt); }
  GameObject& object(const char* name = "o") { return engine->createObject(name); }
  static float y(GameObject& o) { return o.transform().position().y; }
};

TEST_F(TweenTest, ToTweenFollowsItsCurveAndCompletesOnceWithTheExactValue) {
  GameObject& o = object();
  o.transform().setPosition({3, 1, 0});
  int completions = 0;
  // From 1 to 5 in half a second: after 0.25 s a linear move stands at 3.
  Tween t = tw.moveY(o, 5, 0.5f).setEase(Ease::Linear).setOnComplete([&] { ++completions; });
  run(0.25);
  EXPECT_FLOAT_EQ(y(o), 3);
  EXPECT_FLOAT_EQ(o.transform().position().x, 3) << "a per-axis move leaves the other axes alone";
  EXPECT_TRUE(tw.isTweening(o));
  run(0.25);
  EXPECT_FLOAT_EQ(y(o), 5);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t.isRunning());
  EXPECT_FALSE(tw.isTweening(o));
  // Another second after the end shows that the callback does not fire again.
  run(1);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DefaultCurveIsExponentialEaseOut) {
  GameObject& o = object();
  tw.moveLocalX(o, 10, 1.0f);
  run(0.5);
  // At half time the curve gives 1 - 2^-5 = 0.96875, so a move of 10 stands at 9.6875.
  EXPECT_NEAR(o.transform().localPosition().x, 9.6875f, 1e-4f);
}

TEST_F(TweenTest, LoopModesFollowTheirTimeline) {
  struct Sample {
    double at;
    float pingPongY, restartY;
  };
  GameObject& pingPong = object("pingPong");
  GameObject& restart = object("restart");
  tw.moveY(pingPong, 1, 0.5f).setEase(Ease::Linear).setLoopPingPong();
  tw.moveY(restart, 1, 0.5f).setEase(Ease::Linear).setLoopRestart();
  // Each leg lasts 0.5 s. At 0.625 the ping-pong is a quarter into its way back, so 0.75, while
  // the restart is a quarter into a new run, so 0.25. At 10.125 twenty legs are over and both are
  // a quarter into a forward leg. At 0.5 exactly, the restart already shows 0.
  const Sample samples[] = {{0.25, 0.5f, 0.5f}, {0.5, 1, 0},        {0.625, 0.75f, 0.25f}, {0.75, 0.5f, 0.5f},
                            {1.0, 0, 0},        {1.25, 0.5f, 0.5f}, {10.125, 0.25f, 0.25f}};
  double now = 0;
  for (const Sample& s : samples) {
    // The samples hold absolute times, so only the difference from the last one is run.
    run(s.at - now);
    now = s.at;
    EXPECT_NEAR(y(pingPong), s.pingPongY, 1e-5f) << "ping-pong at " << s.at;
    EXPECT_NEAR(y(restart), s.restartY, 1e-5f) << "restart at " << s.at;
  }
  EXPECT_TRUE(tw.isTweening(pingPong));
  EXPECT_TRUE(tw.isTweening(restart));
}

TEST_F(TweenTest, CountedLoopsCompleteAtTheirEnd) {
  GameObject& bounce = object("bounce");
  GameObject& repeat = object("repeat");
  std::vector<std::string> done;
  tw.moveY(bounce, 1, 0.5f).setLoopPingPong(2).setOnComplete([&] { done.push_back("bounce"); });
  tw.moveY(repeat, 1, 0.5f).setLoopRestart(3).setOnComplete([&] { done.push_back("repeat"); });
  // Three runs of 0.5 s end at 1.5 s, so one frame earlier nothing may have completed.
  run(1.5 - kDt);
  EXPECT_TRUE(done.empty());
  run(kDt);
  EXPECT_THAT(done, ::testing::ElementsAre("repeat"));
  EXPECT_FLOAT_EQ(y(repeat), 1);
  // A ping-pong count is a number of round trips: two of them, 1 s each, end at 2 s.
  run(0.5);
  EXPECT_THAT(done, ::testing::ElementsAre("repeat", "bounce"));
  EXPECT_FLOAT_EQ(y(bounce), 0) << "a ping-pong ends where it started";
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPaused) {
  GameObject& menu = object("menu");
  GameObject& world = object("world");
  tw.scale(menu, Vec3{0.9f, 0.9f, 1}, 0.5f).setEase(Ease::Linear).setIgnoreTimeScale();
  tw.moveX(world, 4, 0.5f).setEase(Ease::Linear);
  // Stops game time for both objects; only the tween that ignores the time scale should move on.
  engine->time().setTimeScale(0);
  run(0.25);
  EXPECT_NEAR(menu.transform().localScale().x, 0.95f, 1e-5f);
  EXPECT_FLOAT_EQ(world.transform().position().x, 0);
  // Longer than the menu tween has left, so it also shows that the scale stops at its target.
  run(0.5);
  EXPECT_FLOAT_EQ(menu.transform().localScale().x, 0.9f);
  EXPECT_FLOAT_EQ(world.transform().position().x, 0);

  engine->time().setTimeScale(1);
  // The world tween had no progress while paused, so 0.25 s of its 0.5 s brings it to half of 4.
  run(0.25);
  EXPECT_FLOAT_EQ(world.transform().position().x, 2) << "a paused tween goes on from where it stopped";

  // A zero-length tween lands on the next tween pass, paused or not.
  engine->time().setTimeScale(0);
  tw.scale(menu, Vec3{1}, 0).setIgnoreTimeScale();
  engine->frame(kDt);
  EXPECT_FLOAT_EQ(menu.transform().localScale().x, 1);
}

TEST_F(TweenTest, FromTweenShowsItsStartValueAtOnceAndHoldsItThroughTheDelay) {
  GameObject& button = object("button");
  button.transform().setLocalScale({2, 2, 3});
  button.setActive(false);  // hidden objects still tween
  tw.scale(button, Vec3{2, 2, 3}, 0.5f).setFrom(Vec3{0, 0, 3}).setDelay(2.5f).setEase(Ease::Linear);
  // Checked before any frame has run: setFrom itself has to apply the start value, or the button
  // would show at full size for a moment.
  EXPECT_EQ(button.transform().localScale(), Vec3(0, 0, 3));
  run(2.5);
  EXPECT_EQ(button.transform().localScale(), Vec3(0, 0, 3));
  // The delay ends at 2.5 s and the scale takes 0.5 s, so at 2.75 s it is halfway from 0 to 2.
  run(0.25);
  EXPECT_NEAR(button.transform().localScale().x, 1, 1e-5f);
  run(0.25);
  EXPECT_EQ(button.transform().localScale(), Vec3(2, 2, 3));

  GameObject& popUp = object("popUp");
  tw.moveLocalY(popUp, 0, 0.4f).setFrom(1000.0f).setEase(Ease::Spring);
  EXPECT_FLOAT_EQ(popUp.transform().localPosition().y, 1000);
  // Runs past the 0.4 s of the tween, since a spring swings around its target and only its end is
  // exact.
  run(0.5);
  EXPECT_FLOAT_EQ(popUp.transform().localPosition().y, 0);
}

TEST_F(TweenTest, DelayedToTweenStartsFromWhereTheObjectIsWhenTheDelayEnds) {
  GameObject& o = object();
  tw.moveX(o, 10, 1.0f).setDelay(1.0f).setEase(Ease::Linear);
  run(0.5);
  EXPECT_FLOAT_EQ(o.transform().position().x, 0) << "nothing moves during the delay";
  o.transform().setPosition({6, 0, 0});
  // The delay ends at 1 s, and at 1.5 s the move is halfway from 6 to 10. Had it kept the start
  // from its creation, it would be at 5.
  run(1.0);
  EXPECT_FLOAT_EQ(o.transform().position().x, 8);
}

TEST_F(TweenTest, CancelStopsTweensInPlaceWithoutCompletion) {
  GameObject& a = object("a");
  GameObject& b = object("b");
  bool completed = false;
  tw.moveX(a, 10, 1.0f).setEase(Ease::Linear).setOnComplete([&] { completed = true; });
  tw.scale(a, Vec3{3}, 1.0f).setOnComplete([&] { completed = true; });
  Tween bMove = tw.moveX(b, 10, 1.0f).setEase(Ease::Linear);
  Tween bTurn = tw.rotate(b, {0, 90, 0}, 1.0f);
  run(0.5);
  // Cancelling by object ends both the move and the scale of `a`; cancelling by id, below, ends
  // just the turn of `b`.
  tw.cancel(a);
  tw.cancel(bTurn.id());
  // Taken right after the cancel, to show that the scale neither goes on nor jumps to its end.
  const Vec3 aScale = a.transform().localScale();
  run(1.0);
  EXPECT_FALSE(completed);
  EXPECT_FLOAT_EQ(a.transform().position().x, 5);
  EXPECT_EQ(a.transform().localScale(), aScale);
  EXPECT_FLOAT_EQ(b.transform().position().x, 10) << "cancelling one tween leaves the object's others running";
  EXPECT_FALSE(bMove.isRunning());
  EXPECT_EQ(tw.activeCount(), 0u);

  // Ended ids stay dead even when their record is reused by new tweens.
  for (int i = 0; i < 20; ++i) tw.moveX(b, 1, 1.0f);
  EXPECT_FALSE(tw.isTweening(bTurn.id()));
  tw.cancel(bTurn.id());
  // All twenty are still running: the old id did not stop a newer tween, and tweens of the same
  // property on one object do not replace each other.
  EXPECT_EQ(tw.activeCount(), 20u);
}

TEST_F(TweenTest, TweenOnADestroyedObjectEndsSilently) {
  GameObject& doomed = object("doomed");
  GameObject& faded = object("faded");
  auto& graphic = faded.addComponent<Fadeable>();
  bool completed = false;
  tw.move(doomed, {5, 5, 5}, 1.0f).setOnComplete([&] { completed = true; });
  // A value tween changes no object, but one started with an object still ends with it.
  tw.value(doomed, 0, 1, 1.0f, [&](float) {}).setOnComplete([&] { completed = true; });
  tw.alpha(graphic, 0, 1.0f).setOnComplete([&] { completed = true; });
  run(0.25);
  engine->destroy(doomed);
  // Destroys just the component; its object lives on, so the fade has to watch the component
  // itself.
  engine->destroy(graphic);
  run(2);
  EXPECT_FALSE(completed);
  EXPECT_EQ(tw.activeCount(), 0u);
}

TEST_F(TweenTest, RotationTakesTheShortWayOnEachAxis) {
  struct Case {
    Vec3 from, to;
    Vec3 halfway;
  };
  // Each axis takes its own short way. From 350 to 10 is +20 through 0, and from 0 to 270 is -90
  // through 315. In the last row x passes 20, y passes 150, and z goes from 0 down to 300 through
  // 330.
  const Case cases[] = {
      {{0, 350, 0}, {0, 10, 0}, {0, 0, 0}},
      {{0, 10, 0}, {0, 350, 0}, {0, 0, 0}},
      {{0, 0, 0}, {0, 270, 0}, {0, 315, 0}},
      {{10, 200, 0}, {30, 100, 300}, {20, 150, 330}},
  };
  for (const Case& c : cases) {
    GameObject& o = object();
    o.transform().setLocalEulerAngles(c.from);
    tw.rotateLocal(o, c.to, 1.0f).setEase(Ease::Linear);
    run(0.5);
    const Vec3 half = o.transform().localEulerAngles();
    // Compares angles by their difference around the circle, so 359.99 and 0 count as close.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(wrapDegrees(half[i] - c.halfway[i] + 180) - 180, 0, 1e-2f) << i;
    run(0.5);
    const Vec3 end = o.transform().localEulerAngles();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(wrapDegrees(end[i] - c.to[i] + 180) - 180, 0, 1e-3f) << i;
    engine->destroy(o);
  }
}

TEST_F(TweenTest, LocalAndWorldTweensWorkInTheirOwnFrames) {
  GameObject& parent = object("parent");
  parent.transform().setPosition({10, 0, 0});
  // With the parent at x = 10 and turned by 90 degrees, its forward axis points along world x. The
  // local target (0, 0, 2) is therefore the world point (12, 0, 0).
  parent.transform().setEulerAngles({0, 90, 0});
  GameObject& local = engine->createObject("local", &parent);
  GameObject& world = engine->createObject("world", &parent);
  tw.moveLocal(local, {0, 0, 2}, 0.5f);
  tw.move(world, {0, 0, 2}, 0.5f);
  GameObject& turnedLocal = engine->createObject("turnedLocal", &parent);
  GameObject& turnedWorld = engine->createObject("turnedWorld", &parent);
  tw.rotateLocal(turnedLocal, {0, 90, 0}, 0.5f);
  tw.rotate(turnedWorld, {0, 90, 0}, 0.5f);
  run(0.5);
  EXPECT_NEAR(glm::distance(local.transform().localPosition(), Vec3(0, 0, 2)), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(local.transform().position(), Vec3(12, 0, 0)), 0, 1e-4f);
  EXPECT_NEAR(glm::distance(world.transform().position(), Vec3(0, 0, 2)), 0, 1e-4f);
  // The local turn of 90 adds to the parent's 90, while the world turn ends at 90 whatever the
  // parent does.
  EXPECT_NEAR(turnedLocal.transform().eulerAngles().y, 180, 1e-3f);
  EXPECT_NEAR(turnedWorld.transform().eulerAngles().y, 90, 1e-3f);
}

TEST_F(TweenTest, RotateAroundTurnsByTheWholeAngleAboutOwnOrWorldAxes) {
  GameObject& spinner = object("spinner");
  tw.rotateAround(spinner, kUp, 720, 1.0f).setEase(Ease::Linear);
  // 0.375 of 720 degrees is 270. Taking the short way, as the other rotations do, would give no
  // turn at all, since 720 ends where it began.
  run(0.375);
  EXPECT_NEAR(spinner.transform().eulerAngles().y, 270, 1e-2f) << "more than a full turn, not the short way";

  GameObject& own = object("own");
  GameObject& world = object("world");
  // Both start turned by 90 degrees, because without that their own axes and the world's would be
  // the same.
  for (GameObject* o : {&own, &world}) o->transform().setEulerAngles({0, 90, 0});
  tw.rotateAround(own, kRight, 90, 0.5f, Space::Self);
  tw.rotateAround(world, kRight, 90, 0.5f, Space::World);
  run(0.5);
  // Pitching about its own right axis (world -z after the yaw) tips the forward axis down;
  // about the world x axis, which now runs along forward, it rolls instead.
  EXPECT_NEAR(glm::distance(own.transform().forward(), Vec3(0, -1, 0)), 0, 1e-4f);
  EXPECT_NEAR(glm::distance(world.transform().forward(), Vec3(1, 0, 0)), 0, 1e-4f);
}

TEST_F(TweenTest, FadesTheChosenAlphaComponent) {
  GameObject& label = object("label");
  auto& picture = label.addComponent<Fadeable>();
  auto& text = label.addComponent<Fadeable>();
  // Given an object, the fade picks one component, here the one added first; given a component, it
  // fades exactly that one.
  tw.alpha(label, 0, 0.5f).setEase(Ease::Linear);
  tw.alpha(text, 0.5f, 0.5f).setFrom(0.0f).setEase(Ease::Linear);
  EXPECT_FLOAT_EQ(text.a, 0);
  run(0.25);
  EXPECT_FLOAT_EQ(picture.a, 0.5f);
  // The text runs from 0 to 0.5 and stands at 0.25, so the fade of the whole object did not touch
  // it.
  EXPECT_FLOAT_EQ(text.a, 0.25f);

  GameObject& plain = object("plain");
  // An object with nothing to fade is no error: the returned handle is not running, and options
  // can still be chained onto it.
  Tween nothing = tw.alpha(plain, 0, 0.5f).setEase(Ease::Linear);
  EXPECT_FALSE(nothing.isRunning());
  // Naming a component that cannot fade is a mistake by the caller, so it throws.
  EXPECT_THROW(tw.alpha(plain.addComponent<Recorder>(journal, "r"), 0, 1), std::invalid_argument);
}

TEST_F(TweenTest, CompletionCallbacksCanChainNewTweens) {
  GameObject& o = object();
  std::vector<float> values;
  tw.moveX(o, 1, 0.25f).setOnComplete([&] {
    // Enough new tweens to grow the pool while the pass is running.
    for (int i = 0; i < 20; ++i) tw.moveY(object("extra"), 1, 1.0f);
    // The second step starts inside the first one's callback, and its own callback starts the
    // third.
    tw.value(0, 10, 0.25f, [&](float v) { values.push_back(v); }).setEase(Ease::Linear).setOnComplete([&] {
      tw.moveX(o, 0, 0.25f);
    });
  });
  // The three steps take 0.25 s each, so one second leaves room for the frames in which one hands
  // over to the next.
  run(1);
  EXPECT_FLOAT_EQ(o.transform().position().x, 0);
  ASSERT_FALSE(values.empty());
  EXPECT_FLOAT_EQ(values.back(), 10);
}

TEST_F(TweenTest, BadArgumentsAreNamedInTheError) {
  GameObject& crate = object("crate");
  // Runs a call and returns the text of its exception, or "no error", so a call that wrongly
  // succeeds fails the match below.
  auto message = [](auto&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  // Also expects the object's name, so the faulty call can be found from the message.
  EXPECT_THAT(message([&] { tw.moveX(crate, 1, -1); }), HasSubstr("'crate': duration"));
  EXPECT_THAT(message([&] { tw.moveX(crate, 1, 1).setDelay(-0.5f); }), HasSubstr("delay"));
  EXPECT_THAT(message([&] { tw.scale(crate, Vec3{1}, 1).setFrom(0.0f); }), HasSubstr("takes a vector"));
  EXPECT_THAT(message([&] { tw.moveY(crate, 1, 1).setFrom(Vec3{0}); }), HasSubstr("takes one number"));
  EXPECT_THAT(message([&] { tw.moveY(crate, 1, 1).setLoopPingPong(0); }), HasSubstr("count"));
  // A zero vector has no direction to turn about.
  EXPECT_THAT(message([&] { tw.rotateAround(crate, Vec3{0}, 90, 1); }), HasSubstr("axis"));
  Engine bare;
  // This engine never had a tween system added, and looking one up must say so.
  EXPECT_THAT(message([&] { tweens(bare); }), HasSubstr("no TweenSystem"));
}

struct Slider : Component {
  // Differs from the curve in the scene data, so the test can tell that the field was really set.
  Ease easetype = Ease::InQuad;
};

TEST_F(TweenTest, EasingCurvesAreReadFromSceneDataByName) {
  // The registry is shared by the whole process, so a static makes sure the type is added once
  // even if the test runs again.
  static const bool registered = [] {
    ComponentRegistry::get().add<Slider>("TestSlider").field("easetype", &Slider::easetype);
    return true;
  }();
  (void)registered;
  SceneLoader loader{"."};
  loader.loadDocument(*engine, nlohmann::json::parse(R"({"objects": [{"name": "row", "components": [
                        {"type": "TestSlider", "easetype": "easeOutBack"}]}]})"),
                      "row.json");
  EXPECT_EQ(engine->find("row")->getComponent<Slider>()->easetype, Ease::OutBack);
  try {
    loader.loadDocument(*engine, nlohmann::json::parse(R"({"objects": [{"name": "bad", "components": [
                          {"type": "TestSlider", "easetype": "wobbly"}]}]})"),
                        "bad.json");
    // Reached only if loading did not throw.
    FAIL() << "an unknown curve name must be an error";
  } catch (const SceneLoadError& e) {
    // The message has to quote the bad name, so that a typo in a scene can be found.
    EXPECT_THAT(e.what(), HasSubstr("unknown easing curve \"wobbly\""));
  }
}

}  // namespace
}  // namespace hauler::test
