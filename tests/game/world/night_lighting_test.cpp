// Night levels light the trucks' headlights and dim the sun; day levels and leaving the level
// leave the scene's own light alone.
#include <gtest/gtest.h>

#include "engine/core/instance.h"
#include "engine/render/light.h"
#include "game/world/night_lighting.h"
#include "game/world/truck_details.h"
#include "tests/game/world/drive_scene.h"

namespace hauler {
namespace {

bool beamsOn(GameObject& truck) {
  GameObject* beams = truck.findChild("Body")->findChild(kHeadlightBeams);
  return beams && beams->activeInHierarchy();
}

TEST(NightLighting, NightLevelsLightTheHeadlightsAndGiveTheDayBack) {
  struct Case {
    int level;
    bool night;
  };
  for (const Case c : {Case{14, true}, Case{1, false}}) {
    SCOPED_TRACE(c.level);
    InstanceRegistry::get().resetAll();
    auto engine = std::make_unique<Engine>();
    Light& sun = engine->createObject("Sun").addComponent<Light>();
    test::DriveScene scene(*engine, HAULER_SOURCE_DATA_DIR);
    scene.load(c.level, 0);
    EXPECT_EQ(beamsOn(*scene.truck), c.night);
    EXPECT_EQ(sun.intensity < 0.5f, c.night);
    scene.root->setActive(false);
    EXPECT_FALSE(beamsOn(*scene.truck));
    EXPECT_FLOAT_EQ(sun.intensity, 1.0f);
    engine.reset();
    InstanceRegistry::get().resetAll();
  }
}

}  // namespace
}  // namespace hauler
