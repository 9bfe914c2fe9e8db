// Pictures of the world actors in shipped levels: a car waiting at a red light, a train on
// its crossing, passengers boarding at the pickup and a busy street. Saved in the temp folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/path/path_mover.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/sky_material.h"
#include "game/actors/ai_behaviour_car.h"
#include "game/actors/move_train.h"
#include "game/actors/traffic_signal_controller.h"
#include "game/level/passengers.h"
#include "tests/engine/render/window_fixture.h"
#include "tests/game/world/drive_scene.h"
#include "tests/support/screenshot_path.h"

namespace hauler {
namespace {

// Each test loads a shipped level, runs it to the moment wanted, checks that the moment came, and
// only then adds a camera and takes the picture.
class ActorScreenshotTest : public test::WindowFixture {
 protected:
  test::DriveScene scene{*engine, HAULER_SOURCE_DATA_DIR};

  void load(int level) {
    scene.load(level, 1);
    renderer->setSky(SkyMaterial::highway());
    GameObject& sun = engine->createObject("Sun");
    sun.transform().setEulerAngles({50, -35, 0});
    sun.addComponent<Light>();
  }
  std::shared_ptr<Texture> shot(const Vec3& from, const Vec3& at, const char* file) {
    GameObject& cam = engine->createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition(from);
    cam.transform().lookAt(at);
    cam.addComponent<Camera>().farClipPlane = 600;
    // The caller worked out the camera position before these frames, so a moving actor may have
    // gone slightly further in the picture.
    frames(2);
    return screenshot(test::screenshotPath(file));
  }
  // The limit is in seconds of engine time. Running out of time is not reported, so callers must
  // check their condition again afterwards.
  void runUntil(const std::function<bool()>& done, double limit) {
    const double end = engine->time().timeExact() + limit;
    while (!done() && engine->time().timeExact() < end) engine->frame(test::DriveScene::kFrame);
  }
  // The path is relative to the scene's Actors object and must name something the loaded level
  // contains.
  GameObject& actor(const std::string& path) { return *scene.root->findChild("Actors/" + path); }
};

TEST_F(ActorScreenshotTest, ACarWaitsAtTheStopLineOfARedLight) {
  load(6);
  auto& light = *actor("TrafficLight0").getComponent<TrafficSignalController>();
  GameObject& stopLine = *light._goCrossLIne;
  const AI_behaviourCar* waiting = nullptr;
  // A car counts only if it is paused and its probe hit is this very stop line. One queuing behind
  // another car has that car as its hit and is passed over.
  runUntil(
      [&] {
        std::vector<AI_behaviourCar*> cars;
        scene.root->getComponentsInChildren(cars);
        for (const AI_behaviourCar* car : cars)
          if (car->mbPause && car->_hit.gameObject == &stopLine) waiting = car;
        return waiting != nullptr;
      },
      120);
  ASSERT_TRUE(waiting) << "no car came to the red light's stop line";
  EXPECT_TRUE(light._goRedLight->activeSelf());
  EXPECT_FALSE(light._goGreenLight->activeSelf());
  const Transform& car = waiting->transform();
  // The camera stands 14 units behind the car, 5 to its right and 4 up, and looks past it at the
  // stop line.
  auto picture = shot(car.position() - car.forward() * 14.0f + car.right() * 5.0f + Vec3(0, 4, 0),
                      stopLine.transform().position() + Vec3(0, 1.5f, 0), "hauler_red_light.png");
  ASSERT_TRUE(picture);
}

TEST_F(ActorScreenshotTest, ATrainCrossesTheRoad) {
  load(5);
  GameObject& rail = actor("Railway0");
  auto& train = *rail.findChild("Train")->getComponent<MoveTrain>();
  // Setting the flag directly starts the train without the truck having to drive to the trigger.
  train.moveTrain = true;
  const Vec3 crossing = rail.transform().position();
  runUntil([&] { return glm::distance(train.transform().position(), crossing) < 12.0f; }, 60);
  ASSERT_LT(glm::distance(train.transform().position(), crossing), 12.0f);
  // The view is taken from 30 units back along the trigger's forward axis, then shifted 6 along
  // world x and 6 up.
  const Vec3 back = crossing - rail.findChild("TrainTrigger")->transform().forward() * 30.0f;
  ASSERT_TRUE(shot(back + Vec3(6, 6, 0), crossing + Vec3(0, 2, 0), "hauler_train_crossing.png"));
}

TEST_F(ActorScreenshotTest, PassengersBoardAtThePickup) {
  load(5);
  Autopilot& pilot = scene.autopilot();
  runUntil([&] { return pilot.phase() == Autopilot::Phase::Loading; }, 40);
  ASSERT_EQ(pilot.phase(), Autopilot::Phase::Loading);
  // The picture has to show the rider on the move, so it is taken a little after loading begins;
  // the Move check confirms the timing.
  seconds(1.2);
  GameObject& rider = *scene.root->findChild("Passenger0");
  EXPECT_TRUE(rider.getComponent<Passengers>()->Move);
  const Transform& truck = scene.truck->transform();
  ASSERT_TRUE(shot(rider.transform().position() + truck.forward() * 9.0f + truck.right() * 5.0f + Vec3(0, 3, 0),
                   rider.transform().position() + Vec3(0, 1, 0), "hauler_passengers.png"));
}

TEST_F(ActorScreenshotTest, Level15StreetWithTraffic) {
  load(15);
  seconds(20);
  GameObject& car = *actor("TrafficPath0").findChild("TrafficCar0");
  const Transform& t = car.transform();
  // The camera is 30 units behind the car and aims 20 ahead of it, so on a level road the view
  // drops 14 units over 50, about 16 degrees.
  ASSERT_TRUE(shot(t.position() - t.forward() * 30.0f + Vec3(0, 14, 0), t.position() + t.forward() * 20.0f,
                   "hauler_level15_traffic.png"));
}

}  // namespace
}  // namespace hauler
