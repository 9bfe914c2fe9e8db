// The continue after a crash that was driven, not staged: the whole rig comes back to the save
// point, lined up and at rest, and drives on from there.
#include <gtest/gtest.h>

#include "engine/vehicle/vehicle_trailer.h"
#include "game/level/lf.h"
#include "game/level/save_point_handler.h"
#include "game/level/trailer_trigger.h"
#include "game/world/trailer_coupler.h"
#include "tests/game/world/drive_scene.h"
#include "tests/support/engine_fixture.h"

namespace hauler {
namespace {

using test::DriveScene;

class CrashContinueTest : public test::EngineFixture {
 protected:
  // Built from the base fixture's engine while the test object is constructed, so that engine must
  // exist before SetUp runs.
  DriveScene scene{*engine, HAULER_SOURCE_DATA_DIR};
  GameObject& trailer() { return *scene.root->findChild("Trailer"); }
  void frame() { engine->frame(DriveScene::kFrame); }
  void drive(double s) {
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
    // one: 0.3 seconds gives 18 frames.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) frame();
  }
  // Distance between the two hitch points, each turned from its own vehicle's space into world
  // space; 0 means perfectly coupled.
  float hitchGap() {
    const Vec3 truckHitch = scene.truck->transform().transformPoint(truckHitchPoint(*scene.truck));
    const Vec3 trailerHitch =
        trailer().transform().transformPoint(trailer().getComponent<VehicleTrailer>()->hitchPoint);
    return glm::length(truckHitch - trailerHitch);
  }
  // Angle between the truck's and the trailer's headings, degrees.
  float jackknife() {
    // Rounding can push the dot product of two equal headings just past 1, where acos gives NaN,
    // hence the clamp. 0 is a straight rig, 90 a trailer square to the truck.
    const float c = glm::dot(scene.truck->transform().forward(), trailer().transform().forward());
    return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
  }
};

TEST_F(CrashContinueTest, TheRigComesBackLinedUpOnTheSavePointAndDrivesOnWithoutASecondCrash) {
  scene.load(1, 0);
  Autopilot& pilot = scene.autopilot();
  auto* handler = SavePointHandler::_instance.get();
  while (!handler->lastSavePoint && engine->time().timeExact() < 120) frame();
  ASSERT_TRUE(handler->lastSavePoint);

  // Flat out, then swerving from lock to lock until the load goes over.
  pilot.setEnabled(false);
  // A reference to the live controls, so writes in the loop act on the truck directly. The
  // autopilot is switched off first so that these values are the ones driven.
  auto& c = scene.truck->getComponent<VehicleController>()->controls();
  const double swerveFrom = engine->time().timeExact();
  while (!scene.done() && engine->time().timeExact() < swerveFrom + 30) {
    const double t = engine->time().timeExact() - swerveFrom;
    c.throttle = 1;
    // Straight for four seconds, then the whole second picks the side: t = 4.5 gives -1, t = 5.5
    // gives 1, and so on until the level is done or 30 seconds have passed.
    c.steer = t < 4 ? 0.0f : (static_cast<int>(t) % 2 ? 1.0f : -1.0f);
    frame();
  }
  ASSERT_TRUE(scene.gm->isPreLevelFail) << "the swerve should end in a crash with the continue offered";
  const Transform& point = handler->lastSavePoint->transform();
  // The truck must be well away from the save point, or the position check after the continue
  // would pass without the truck being moved.
  ASSERT_GT(glm::length(scene.truck->transform().position() - point.position()), 30.0f);

  scene.gm->WatchVideoAndContinue();
  // Clears the full throttle and steering lock left by the last swerve before the autopilot takes
  // over.
  c = VehicleControls{};
  pilot.setEnabled(true);
  // No frame has run since the continue, so these checks see the placement itself and not physics
  // pulling the rig together.
  EXPECT_LT(glm::length(scene.truck->transform().position() - point.position()), 0.01f);
  EXPECT_LT(hitchGap(), 0.05f);
  EXPECT_LT(jackknife(), 0.5f);
  auto* trigger = scene.root->findChild("Pickup")->getComponent<TrailerTrigger>();
  int aboard = 0;
  for (auto& crate : trigger->goodsToTransport) {
    if (!crate->activeInHierarchy()) continue;  // fell off in the crash
    ++aboard;
    // In the trailer's own space the deck test does not depend on heading: x is the sideways
    // distance from the centre line, so half the width is the limit on either side.
    const Vec3 onDeck = trailer().transform().inverseTransformPoint(crate->transform().position());
    EXPECT_GT(onDeck.y, kTrailerDeckHeight) << crate->name();
    EXPECT_LT(std::abs(onDeck.x), kTrailerWidth * 0.5f) << crate->name();
  }

  // Settled before the autopilot has got going: nothing thrown about.
  drive(0.3);
  EXPECT_LT(glm::length(scene.truckBody().velocity()), 1.5f);
  EXPECT_LT(glm::length(trailer().getComponent<Rigidbody>()->velocity()), 1.5f);
  // Looser than the 0.05 asked for at placement, since the rig has now been simulated for 18
  // frames.
  EXPECT_LT(hitchGap(), 0.15f);

  const Vec3 from = scene.truck->transform().position();
  drive(10);
  EXPECT_FALSE(scene.gm->isPreLevelFail || scene.gm->isLevelFail) << "a second crash after the continue";
  EXPECT_FALSE(LF::isCollided);
  EXPECT_GT(glm::length(scene.truck->transform().position() - from), 30.0f) << "drove on";
  EXPECT_LT(hitchGap(), 0.15f);
  // Wider than the 0.5 degrees at placement, because the trailer swings behind the truck in bends.
  EXPECT_LT(jackknife(), 25.0f);
  // Still upright: 0.9 corresponds to a lean of about 26 degrees.
  EXPECT_GT(scene.truck->transform().up().y, 0.9f);
  int stillAboard = 0;
  for (auto& crate : trigger->goodsToTransport) stillAboard += crate->activeInHierarchy() ? 1 : 0;
  // Compared with the count taken right after the continue, so crates lost in the first crash are
  // not held against the drive.
  EXPECT_EQ(stillAboard, aboard);
}

}  // namespace
}  // namespace hauler
