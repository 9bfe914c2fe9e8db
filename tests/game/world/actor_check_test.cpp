// Faulty world actors are refused before anything is built, with the level, the actor and the
// field named.
#include "game/world/actor_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/log.h"
#include "game/world/json_reader.h"
#include "game/world/level_layout.h"
#include "tests/game/world/drive_scene.h"
#include "tests/support/engine_fixture.h"

namespace hauler {
namespace {

// Returns the text of the DataError that the check throws, or "accepted" if it throws nothing, so
// a fault that slips through shows up as a readable mismatch. Other exception types are not caught
// and fail the test.
std::string errorOf(const std::function<void()>& check) {
  try {
    check();
  } catch (const DataError& e) {
    return e.what();
  }
  return "accepted";
}

TEST(ActorCheck, EachFaultNamesTheLevelTheActorAndTheField) {
  // Level 12 has traffic paths, lights and a railway of every kind.
  const LevelDescription level = loadLevelDescription(levelFile(HAULER_SOURCE_DATA_DIR, 12));
  const LevelLayout layout(level);
  // The unedited level has to pass first, or a message below could come from the data and not from
  // the edit. The three lists must not be empty because the helpers call front() on them.
  ASSERT_NO_THROW(checkActors(layout, "level12.json"));
  ASSERT_FALSE(layout.trafficPaths().empty());
  ASSERT_FALSE(layout.trafficLights().empty());
  ASSERT_FALSE(layout.railways().empty());

  struct Case {
    const char* what;
    std::function<std::string()> run;
    const char* message;
  };
  // Each helper edits a fresh copy of the first actor of its kind, so one case cannot affect the
  // next. The parameter is auto because every lambda passed in has its own type.
  auto path = [&](auto edit) {
    TrafficPath p = layout.trafficPaths().front();
    edit(p);
    return errorOf([&] { checkTrafficPath(p, "level12.json", "TrafficPath0"); });
  };
  auto light = [&](auto edit) {
    TrafficLightPlace l = layout.trafficLights().front();
    edit(l);
    return errorOf([&] { checkTrafficLight(l, "level12.json", "TrafficLight0"); });
  };
  auto railway = [&](auto edit) {
    RailwayPlace r = layout.railways().front();
    edit(r);
    return errorOf([&] { checkRailway(r, "level12.json", "Railway0"); });
  };
  // A stop line or stop marker counts as absent when its size is zero. An empty path and a path
  // with one point are told apart by their messages.
  const Case cases[] = {
      {"missing path", [&] { return path([](TrafficPath& p) { p.points.clear(); }); },
       "level12.json: TrafficPath0: points: the path is missing"},
      {"one point", [&] { return path([](TrafficPath& p) { p.points.resize(1); }); },
       "level12.json: TrafficPath0: points: the path has one point"},
      {"light without its stop line", [&] { return light([](TrafficLightPlace& l) { l.stopLine.size = Vec3{0}; }); },
       "level12.json: TrafficLight0: stopLine: the light has no stop line"},
      {"zero phases", [&] { return light([](TrafficLightPlace& l) { l.light.phaseSeconds = 0; }); },
       "level12.json: TrafficLight0: phaseSeconds:"},
      {"train without its stop marker", [&] { return railway([](RailwayPlace& r) { r.stopMarker.size = Vec3{0}; }); },
       "level12.json: Railway0: stopMarker: the train has no stop marker"},
      {"train without cars", [&] { return railway([](RailwayPlace& r) { r.crossing.trainCars = 0; }); },
       "level12.json: Railway0: trainCars: must be at least 1"},
  };
  for (const Case& c : cases) {
    const std::string message = c.run();
    // rfind with position 0 matches at the start of the text or not at all. The expected text may
    // thus be just a beginning, as in the phaseSeconds case, which ends at the field name.
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.what << ": " << message;
  }
}

class ActorCheckBuildTest : public test::EngineFixture {};

TEST_F(ActorCheckBuildTest, ALevelWithAFaultyActorIsNotBuiltAtAll) {
  LevelDescription level = loadLevelDescription(levelFile(HAULER_SOURCE_DATA_DIR, 10));
  ASSERT_EQ(level.railways.size(), 2u);
  // The second train's trigger reaches back over the first crossing: the trigger would start
  // the wrong train.
  level.railways[1].at = level.railways[0].at + 40;
  level.railways[1].triggerBefore = 10;
  std::vector<std::string> errors;
  // The listener writes to a local vector by reference, so it is removed before the test ends.
  // Each line is copied into a string, since a string_view does not own its text.
  const int id = Log::get().addListener([&](LogLevel l, std::string_view line) {
    if (l == LogLevel::Error) errors.emplace_back(line);
  });
  test::DriveScene scene(*engine, HAULER_SOURCE_DATA_DIR);
  // The edited description is passed in place of the level file. load() activates the scene and
  // runs one frame before it returns, so the build has been refused and logged by then.
  scene.load(10, 1, level);
  Log::get().removeListener(id);
  EXPECT_FALSE(scene.builder->built());
  EXPECT_EQ(scene.root->findChild("Road"), nullptr);
  EXPECT_EQ(scene.root->findChild("Actors"), nullptr);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("Railway1: triggerBefore: reaches back over Railway0"), std::string::npos)
      << errors.front();
}

}  // namespace
}  // namespace hauler
