// Driving a built level with the autopilot: the coupling at the pickup and a drive to the finish.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/joint.h"
#include "engine/vehicle/vehicle_trailer.h"
#include "game/level/trailer_trigger.h"
#include "game/world/trailer_coupler.h"
#include "tests/game/world/drive_scene.h"
#include "tests/support/engine_fixture.h"

namespace hauler {
namespace {

using test::DriveScene;

// A short level: a straight, one right-hand corner, a straight to the finish.
LevelDescription shortLevel() {
  return parseLevelDescription(R"({
    "number": 1, "name": "Short", "theme": "highway", "timeLimit": 60, "reward": 10, "roadWidth": 10,
    "route": {"origin": [0, 0], "heading": 0,
              "segments": [{"straight": 80}, {"right": 90, "radius": 30}, {"straight": 100}]},
    "start": 6, "pickup": 40, "savePoints": [110], "finish": 185,
    "cargo": {"count": 4, "size": [1.1, 1, 1.4], "mass": 300}
  })",
                               "short.json");
}

class LevelDriveTest : public test::EngineFixture {
 protected:
  DriveScene scene{*engine, HAULER_SOURCE_DATA_DIR};
  GameObject& trailer() { return *scene.root->findChild("Trailer"); }
  TrailerCoupler& coupler() { return *scene.root->findChild("Pickup")->getComponent<TrailerCoupler>(); }
};

TEST_F(LevelDriveTest, TheTrailerIsBackedOntoTheHitchWhileTheTruckIsHeld) {
  scene.load(1, 1, shortLevel());
  Autopilot& pilot = scene.autopilot();
  while (!coupler().coupling() && engine->time().timeExact() < 30) engine->frame(DriveScene::kFrame);
  ASSERT_TRUE(coupler().coupling());
  EXPECT_FALSE(coupler().coupled());
  engine->frame(DriveScene::kFrame);
  EXPECT_EQ(pilot.phase(), Autopilot::Phase::Loading);

  // The trailer travels from the yard in small steps, its cargo kinematic aboard, and its
  // last stretch runs along the truck's heading, as if backed on.
  auto* trigger = scene.root->findChild("Pickup")->getComponent<TrailerTrigger>();
  const Vec3 yard = trailer().transform().position();
  Vec3 last = yard;
  float longestStep = 0;
  int frames = 0;
  Vec3 lastStep{0};
  while (!coupler().coupled() && frames < 600) {
    engine->frame(DriveScene::kFrame);
    ++frames;
    const Vec3 now = trailer().transform().position();
    longestStep = std::max(longestStep, glm::length(now - last));
    if (glm::length(now - last) > 1e-4f) lastStep = now - last;
    last = now;
    if (!coupler().coupled()) {
      for (const auto& g : trigger->goodsToTransport) EXPECT_TRUE(g->getComponent<Rigidbody>()->isKinematic());
    }
    // It never passes through the truck: while level with it, its nose is never further
    // forward than it reaches once hitched (over the truck's rear, behind the cab).
    const Transform& truck = scene.truck->transform();
    const float overhang = kTrailerLength * 0.5f - trailer().getComponent<VehicleTrailer>()->hitchPoint.z;
    const Vec3 nose = truck.inverseTransformPoint(trailer().transform().transformPoint({0, 1, kTrailerLength * 0.5f}));
    const Vec3 middle = truck.inverseTransformPoint(now);
    if (std::abs(middle.x) < kTrailerWidth) {
      EXPECT_LT(nose.z, truckHitchPoint(*scene.truck).z + overhang + 0.1f) << "frame " << frames;
    }
  }
  ASSERT_TRUE(coupler().coupled());
  EXPECT_NEAR(frames * DriveScene::kFrame, TrailerCoupler::kCoupleSeconds, 2 * DriveScene::kFrame);
  EXPECT_GT(glm::length(last - yard), 3.0f);  // it did come from the yard
  EXPECT_LT(longestStep, 0.5f);               // and never jumped
  const Vec3 heading = scene.truck->transform().forward();
  EXPECT_GT(glm::dot(glm::normalize(lastStep), glm::normalize(Vec3{heading.x, 0, heading.z})), 0.95f);
  EXPECT_TRUE(trigger->trailerAttached);

  // Held for the loading; by its end the hitch points meet and the cargo still rides on the deck.
  test::EngineFixture::seconds(3.5 - TrailerCoupler::kCoupleSeconds);
  auto* vt = trailer().getComponent<VehicleTrailer>();
  EXPECT_TRUE(vt->isCoupled());
  const Vec3 truckHitch = scene.truck->transform().transformPoint(truckHitchPoint(*scene.truck));
  const Vec3 trailerHitch = trailer().transform().transformPoint(vt->hitchPoint);
  EXPECT_LT(glm::length(truckHitch - trailerHitch), 0.15f);
  EXPECT_FALSE(trailer().getComponent<Rigidbody>()->isKinematic());
  const LevelLayout& layout = *scene.builder->layout();
  for (std::size_t i = 0; i < trigger->goodsToTransport.size(); ++i) {
    GameObject& crate = *trigger->goodsToTransport[i];
    EXPECT_FALSE(crate.getComponent<Rigidbody>()->isKinematic());
    const Vec3 local = glm::inverse(trailer().transform().rotation()) *
                       (crate.transform().position() - trailer().transform().position());
    EXPECT_LT(glm::length(local - layout.cargo()[i].local), 0.2f) << crate.name();
  }
  EXPECT_EQ(pilot.phase(), Autopilot::Phase::ToFinish);
}

TEST_F(LevelDriveTest, TheAutopilotDrivesAShortLevelToTheFinishInTime) {
  const LevelDescription level = shortLevel();
  scene.load(1, 1, level);
  Autopilot& pilot = scene.autopilot();
  scene.runUntilDone(90);
  EXPECT_TRUE(scene.gm->isLevelComplete);
  EXPECT_FALSE(scene.gm->isLevelFail || scene.gm->isPreLevelFail);
  // The pilot notices in its next physics step; at 60 frames a second one frame may hold none.
  engine->frame(DriveScene::kFrame);
  engine->frame(DriveScene::kFrame);
  EXPECT_EQ(pilot.phase(), Autopilot::Phase::Done);
  EXPECT_GT(scene.data->timeToReach, 0);
  EXPECT_TRUE(trailer().getComponent<VehicleTrailer>()->isCoupled());
}

TEST_F(LevelDriveTest, TheCargoRidesHeldToTheTrailerForMostOfTheDriveAndArrivesAboard) {
  scene.load(1, 1, shortLevel());
  Autopilot& pilot = scene.autopilot();
  auto* trigger = scene.root->findChild("Pickup")->getComponent<TrailerTrigger>();
  long driving = 0, held = 0;
  while (!scene.done() && engine->time().timeExact() < 90) {
    engine->frame(DriveScene::kFrame);
    if (pilot.phase() != Autopilot::Phase::ToFinish) continue;
    for (const auto& g : trigger->goodsToTransport) {
      ++driving;
      held += g->getComponent<Rigidbody>()->isHeld() ? 1 : 0;
    }
  }
  ASSERT_TRUE(scene.gm->isLevelComplete);
  ASSERT_GT(driving, 0);
  // Held between the start and the stop, the corner and the brakes, on the wheels' own
  // suspension: the rig's bounce on its springs must still read as resting.
  EXPECT_GT(static_cast<double>(held) / static_cast<double>(driving), 0.5);
  const LevelLayout& layout = *scene.builder->layout();
  for (std::size_t i = 0; i < trigger->goodsToTransport.size(); ++i) {
    GameObject& crate = *trigger->goodsToTransport[i];
    const Vec3 local = trailer().transform().inverseTransformPoint(crate.transform().position());
    EXPECT_LT(glm::length(local - layout.cargo()[i].local), 0.3f) << crate.name();
  }
}

}  // namespace
}  // namespace hauler
