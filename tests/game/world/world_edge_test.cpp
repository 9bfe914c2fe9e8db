// The edges of a built level: a truck cannot leave the world, and a body that somehow falls
// out of it ends the attempt instead of falling for ever.
#include <gtest/gtest.h>

#include <optional>

#include "game/level/save_point_handler.h"
#include "game/world/level_edges.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/game/world/drive_scene.h"
#include "tests/support/engine_fixture.h"

namespace hauler {
namespace {

using test::DriveScene;

// An engine with a built level of its own, for one case of a table.
struct Rig {
  Rig() { InstanceRegistry::get().resetAll(); }
  ~Rig() {
    engine.reset();
    InstanceRegistry::get().resetAll();
  }
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  DriveScene scene{*engine, HAULER_SOURCE_DATA_DIR};
  void frame() { engine->frame(DriveScene::kFrame); }
};

class WorldEdgeTest : public test::EngineFixture {
 protected:
  DriveScene scene{*engine, HAULER_SOURCE_DATA_DIR};
  void frame() { engine->frame(DriveScene::kFrame); }
  VehicleControls& controls() { return scene.truck->getComponent<VehicleController>()->controls(); }
  // Full throttle in `reverse` (or forward) with `steer` for `s` seconds, then the brake.
  void drive(bool reverse, float steer, double s, double thenBrake) {
    auto& c = controls();
    c.reverse = reverse;
    c.steer = steer;
    for (int i = 0; i < static_cast<int>((s + thenBrake) * 60 + 0.5); ++i) {
      const bool driving = i < static_cast<int>(s * 60 + 0.5);
      c.throttle = driving ? 1.0f : 0.0f;
      c.brake = driving ? 0.0f : 1.0f;
      frame();
    }
  }
};

TEST_F(WorldEdgeTest, ReversingFromTheStartMeetsABarrierAndNeverLeavesTheGround) {
  for (double seconds : {2.0, 2.5, 6.0}) {
    SCOPED_TRACE(seconds);
    Rig rig;
    DriveScene& local = rig.scene;
    local.load(1, 0);
    auto& c = local.truck->getComponent<VehicleController>()->controls();
    c.reverse = true;
    for (int i = 0; i < static_cast<int>((seconds + 10) * 60); ++i) {
      c.throttle = i < seconds * 60 ? 1.0f : 0.0f;
      c.brake = i < seconds * 60 ? 0.0f : 1.0f;
      rig.frame();
    }
    EXPECT_FALSE(local.done()) << "reversing is no crash";
    EXPECT_NEAR(local.truck->transform().position().y, kRoadTop, 0.1f) << "still on the road";
    EXPECT_GT(local.truck->transform().up().y, 0.95f);
    // Stopped by the barrier at the road's end: the rear stands behind the start, short of it.
    EXPECT_LT(glm::length(local.truckBody().velocity()), 0.2f);
  }
}

TEST_F(WorldEdgeTest, AcrossTheGrassTheFenceHoldsTheTruckWithoutEndingTheAttempt) {
  scene.load(1, 0);
  // On the grass left of the road, heading straight for the world's edge.
  scene.truck->transform().setPositionAndRotation({-20, kGroundTop + 0.3f, 100}, quatFromEuler({0, -90, 0}));
  drive(false, 0.0f, 40, 3);
  EXPECT_FALSE(scene.done()) << "grass and fence are no crash";
  const Vec3 at = scene.truck->transform().position();
  const float fence = scene.builder->layout()->boundsMin().x + kFenceInset;
  EXPECT_LT(at.x, fence + 15) << "reached the fence";
  EXPECT_GT(at.x, fence) << "and stayed inside it";
  EXPECT_GT(at.y, kGroundTop - 0.1f);
  EXPECT_GT(scene.truck->transform().up().y, 0.9f);
}

TEST_F(WorldEdgeTest, GrassHoldsTheTruckBackWithoutEndingTheAttempt) {
  // Six seconds flat out from rest, heading north on level 1: once on the road, once on grass.
  auto speedAfter = [](Vec3 from) {
    Rig rig;
    rig.scene.load(1, 0);
    rig.scene.truck->transform().setPositionAndRotation(from, quatFromEuler({0, 0, 0}));
    auto& c = rig.scene.truck->getComponent<VehicleController>()->controls();
    for (int i = 0; i < 6 * 60; ++i) {
      c.throttle = 1;
      rig.frame();
    }
    EXPECT_FALSE(rig.scene.done());
    return rig.scene.truck->getComponent<VehicleController>()->speed();
  };
  const float road = speedAfter({3, kRoadTop + 0.3f, 60});
  const float grass = speedAfter({-30, kGroundTop + 0.3f, 60});
  EXPECT_GT(road, 20.0f);
  EXPECT_LT(grass, road * 0.85f) << "road " << road << " km/h, grass " << grass << " km/h";
  EXPECT_GT(grass, 5.0f) << "slow, not stuck";
}

TEST_F(WorldEdgeTest, ATruckTippedOverEndsTheAttemptOnTheRoadAsOnTheGrass) {
  struct Case {
    const char* where;
    std::optional<Vec3> at;  // none: the middle of the first yard
  };
  for (const Case& k : {Case{"road", Vec3(3, kRoadTop + 2, 60)}, Case{"grass", Vec3(-30, kGroundTop + 2, 60)},
                        Case{"yard", std::nullopt}}) {
    SCOPED_TRACE(k.where);
    Rig rig;
    DriveScene& local = rig.scene;
    local.load(1, 0);
    GameObject* yard = local.root->findChild("Yard");
    ASSERT_NE(yard, nullptr);
    const Vec3 at = k.at ? *k.at : yard->transform().position() + Vec3(0, 2, 0);
    // Upside down just above the surface: its cab lands on it.
    local.truck->transform().setPositionAndRotation(at, quatFromEuler({0, 0, 180}));
    test::LogCapture info(LogLevel::Info);
    for (int i = 0; i < 60 * 3 && !local.done(); ++i) rig.frame();
    EXPECT_TRUE(local.gm->isLevelFail);
    EXPECT_NE(info.all().find("Collided to__Ground__ ShowLevelFail"), std::string::npos) << info.all();
  }
}

TEST_F(WorldEdgeTest, ABodyFallingBelowTheWorldEndsTheAttemptAsACrashDoes) {
  struct Case {
    bool savePointCollected;
  };
  for (const Case& k : {Case{false}, Case{true}}) {
    SCOPED_TRACE(k.savePointCollected);
    Rig rig;
    DriveScene& local = rig.scene;
    local.load(1, 0);
    if (k.savePointCollected) {
      SavePointHandler::_instance->lastSavePoint = local.root->findChild("SavePoints/SavePointCollider")->ref();
    }
    // Dropped outside the fence, where only the far plain (which has no collision) lies.
    const LevelLayout& layout = *local.builder->layout();
    local.truck->transform().setPosition({layout.boundsMax().x + 50, 2, layout.boundsMax().y + 50});
    test::LogCapture info(LogLevel::Info);
    for (int i = 0; i < 60 * 4 && !local.done(); ++i) rig.frame();
    EXPECT_EQ(local.gm->isPreLevelFail, k.savePointCollected);
    EXPECT_EQ(local.gm->isLevelFail, !k.savePointCollected);
    EXPECT_NE(info.all().find("Collided to__below the world__ ShowLevelFail"), std::string::npos) << info.all();
  }
}

}  // namespace
}  // namespace hauler
