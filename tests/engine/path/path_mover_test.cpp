/*
 * Drives an object along a path of points and compares its place and heading with distances worked
 * out by hand as speed times time. The fixture's car() puts a mover on an L-shaped road 20 units
 * long, run() steps the engine, and at() reads the transform the mover has written. The tests go
 * on to loops, pausing, limited turning and the scene file's settings. Within a test the runs add
 * up, so each expected place depends on the runs before it.
 */
#include "engine/path/path_mover.h"

#include <gmock/gmock.h>

#include "engine/core/component_registry.h"
#include "engine/scene/scene_loader.h"
#include "tests/support/engine_fixture.h"

namespace hauler::test {
namespace {

using ::testing::HasSubstr;

// A power of two, so it is exact in binary and 64 steps add up to one second without rounding.
constexpr double kDt = 1.0 / 64.0;

class PathMoverTest : public EngineFixture {
 protected:
  void run(double s) { seconds(s, kDt); }
  /// A car on an L-shaped road: 10 units along +x, then 10 along +z.
  PathMover& car(bool loop, const char* name = "car") {
    // Each call makes a new object, so two cars can drive side by side in one engine.
    auto& m = engine->createObject(name).addComponent<PathMover>();
    m.speed = 5;
    m.setPath(std::vector<Vec3>{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, loop);
    return m;
  }
  static Vec3 at(PathMover& m) { return m.transform().position(); }
  static void expectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(glm::distance(actual, expected), 0, 1e-4f) << actual.x << ", " << actual.y << ", " << actual.z;
  }
};

TEST_F(PathMoverTest, DrivesAnOpenPathAtItsSpeedFacingAlongItAndStopsAtTheEnd) {
  PathMover& m = car(false);
  expectNear(at(m), {0, 0, 0});
  run(1);
  expectNear(at(m), {5, 0, 0});
  expectNear(m.transform().forward(), {1, 0, 0});
  EXPECT_NEAR(m.progress(), 0.25f, 1e-5f);
  // Three seconds at speed 5 are 15 units: 10 to the corner and 5 along the second leg.
  run(2);
  expectNear(at(m), {10, 0, 5});
  expectNear(m.transform().forward(), {0, 0, 1});
  // Eight seconds would be 40 units on a road of 20, so the car must be held at the last point
  // with its progress at 1.
  run(5);
  expectNear(at(m), {10, 0, 10});
  EXPECT_TRUE(m.isFinished());
  EXPECT_FLOAT_EQ(m.progress(), 1);
}

TEST_F(PathMoverTest, LoopingPathDrivesBackToTheFirstPointAndRoundAgain) {
  PathMover& m = car(true);
  EXPECT_NEAR(m.length(), 20 + std::sqrt(200.0f), 1e-4f) << "a loop includes the way back to the start";
  m.setPath(std::vector<Vec3>{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);  // a 40-unit square
  run(7);  // 35 units: on the closing side, heading back to the start
  expectNear(at(m), {0, 0, 5});
  expectNear(m.transform().forward(), {0, 0, -1});
  run(8);  // one more lap
  expectNear(at(m), {0, 0, 5});
  // In all 17 seconds, or 85 units: two laps of 40 and 5 more, which is 5/40 = 0.125 of the way
  // round.
  run(2);
  expectNear(at(m), {5, 0, 0});
  EXPECT_NEAR(m.progress(), 0.125f, 1e-5f);
  EXPECT_FALSE(m.isFinished());
}

TEST_F(PathMoverTest, PauseHoldsThePlaceAndResumeContinuesFromIt) {
  PathMover& m = car(false);
  // Runs through the same frames without being paused until the end, when it is used to show that
  // extra resume calls neither skip nor repeat any way.
  PathMover& control = car(false, "control");
  run(1);
  m.pause();
  const Vec3 held = at(m);
  for (int i = 0; i < 64; ++i) {
    m.pause();  // the obstacle check pauses on every blocked step
    engine->frame(kDt);
  }
  expectNear(at(m), held);
  EXPECT_TRUE(m.isPaused());
  m.transform().setPosition({3, 1, 3});  // a shove while stopped does not move its place on the path
  m.resume();
  run(1);
  // The car was held 5 units along, so one more second brings it to the corner at 10. The shove is
  // overwritten, as the place comes from the distance along the path.
  expectNear(at(m), {10, 0, 0});

  // Resuming a running mover changes nothing: it stays level with one that was never touched.
  control.pause();
  control.resume();
  for (int i = 0; i < 32; ++i) {
    control.resume();
    engine->frame(kDt);
  }
  EXPECT_FALSE(control.isPaused());
  // By now 3.5 seconds have run, or 17.5 units: 10 along x and 7.5 along z.
  expectNear(at(control), {10, 0, 7.5f});
}

TEST_F(PathMoverTest, SmoothTurningLimitsTheTurnRate) {
  PathMover& m = car(false);
  m.turnSpeed = 90;
  run(2.5);  // half a second past the corner
  const Vec3 f = m.transform().forward();
  // The corner is reached at 2 seconds, so half a second at 90 degrees per second gives 45. The
  // tolerance is about one step's turn, 90/64 = 1.4 degrees.
  EXPECT_NEAR(glm::degrees(std::atan2(f.z, f.x)), 45, 1.5) << "turned at 90 degrees per second, not at once";
  run(1);
  expectNear(m.transform().forward(), {0, 0, 1});
}

TEST_F(PathMoverTest, SceneDataGivesWaypointsSpeedLoopAndStartPaused) {
  // A static initialiser runs once per process, so repeating the test does not register the
  // components twice.
  static const bool registered = [] {
    registerPathComponents(ComponentRegistry::get());
    return true;
  }();
  (void)registered;
  SceneLoader loader{"."};
  loader.loadDocument(*engine, nlohmann::json::parse(R"({"objects": [
    {"name": "A", "position": [0, 0, 20]},
    {"name": "B", "position": [4, 0, 20]},
    {"name": "Car", "components": [{"type": "PathMover", "waypoints": ["A", "B"], "speed": 2,
                                    "loop": false, "startPaused": true}]}]})"),
                      "road.json");
  auto* m = engine->find("Car")->getComponent<PathMover>();
  ASSERT_NE(m, nullptr);
  run(1);
  EXPECT_TRUE(m->isPaused());
  expectNear(at(*m), {0, 0, 20});
  m->resume();
  run(1);
  expectNear(at(*m), {2, 0, 20});

  try {
    // The points are given as coordinates this time, not as object names, and the error must name
    // the speed.
    loader.loadDocument(*engine, nlohmann::json::parse(R"({"objects": [
      {"name": "Bad", "components": [{"type": "PathMover", "points": [[0, 0, 0], [1, 0, 0]], "speed": -3}]}]})"),
                        "bad.json");
    FAIL() << "a negative speed must be an error";
  } catch (const SceneLoadError& e) {
    EXPECT_THAT(e.what(), HasSubstr("speed"));
  }
}

}  // namespace
}  // namespace hauler::test
