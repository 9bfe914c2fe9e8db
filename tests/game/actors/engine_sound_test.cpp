// The truck's engine sound: revs from speed through the gears, eased like an engine's, and
// the shipped trucks' looping sample following them in pitch and loudness.
#include "game/actors/engine_sound.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/input/input_system.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/level/game_manager.h"
#include "tests/game/level/in_game_scene.h"

namespace hauler::test {
namespace {

TEST(EngineRevsTest, RevsClimbThroughEachGearAndDropAtTheChange) {
  constexpr float kTop = 100;  // five gears of 20 km/h
  struct Case {
    float kmh, throttle, revs;
  };
  for (const Case c :
       {Case{0, 0, 0}, Case{0, 1, EngineRevs::kStallRevs}, Case{10, 0, 0.5f}, Case{10, 1, 0.5f}, Case{19.9f, 0, 0.995f},
        Case{20, 0, 0.35f}, Case{-10, 0, 0.5f}, Case{100, 1, 1}, Case{140, 0, 1}}) {
    EXPECT_NEAR(EngineRevs::target(c.kmh, kTop, c.throttle), c.revs, 1e-3f)
        << c.kmh << " km/h, throttle " << c.throttle;
  }
}

TEST(EngineRevsTest, RevsMoveAtAnEnginesPaceWithoutOvershooting) {
  constexpr float kDt = 1.0f / 60;
  float revs = 0;
  for (int i = 0; i < 6; ++i) revs = EngineRevs::approach(revs, 1, kDt);
  EXPECT_NEAR(revs, 6 * kDt * EngineRevs::kRise, 1e-5f);
  for (int i = 0; i < 60; ++i) revs = EngineRevs::approach(revs, 1, kDt);
  EXPECT_EQ(revs, 1);
  revs = EngineRevs::approach(revs, 0.35f, kDt);
  EXPECT_NEAR(revs, 1 - kDt * EngineRevs::kFall, 1e-5f);
  EXPECT_EQ(EngineRevs::approach(0.5f, 0.2f, 1), 0.2f);
}

class EngineSoundTest : public InGameSceneFixture {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(setUpEngine(EngineSetup{}, error)) << error;
    launch(1, 1);
    frames(2);
    gm = GameManager::_instance.get();
    ASSERT_TRUE(gm && gm->myTruck);
    sound = gm->myTruck->getComponent<EngineSound>();
    ASSERT_TRUE(sound && sound->source);
  }
  AudioSource& source() { return *sound->source; }
  void holdGas(bool on) { engine->get<InputSystem>()->injectKey(Key::Up, on); }

  GameManager* gm = nullptr;
  EngineSound* sound = nullptr;
};

TEST_F(EngineSoundTest, TheLoopRisesInPitchAndLoudnessWithTheRevs) {
  EXPECT_TRUE(source().isPlaying());
  EXPECT_NEAR(source().pitch(), sound->idlePitch, 1e-3f);
  const float idleVolume = source().volume;

  holdGas(true);
  seconds(2.5);
  auto* vehicle = gm->myTruck->getComponent<VehicleController>();
  EXPECT_GT(vehicle->speed(), 5);
  EXPECT_GT(sound->revs(), 0.2f);
  EXPECT_NEAR(source().pitch(), sound->idlePitch + (sound->topPitch - sound->idlePitch) * sound->revs(), 1e-3f);
  EXPECT_GT(source().volume, idleVolume);

  // Off the gas the engine quietens and its revs follow the road speed alone.
  holdGas(false);
  const float drivenVolume = source().volume;
  seconds(1);
  EXPECT_LT(source().volume, drivenVolume);
  // The revs lag a down-shift's jump by a moment, then sit on the road speed's own revs.
  bool onTheRoadSpeed = false;
  for (int frame = 0; frame < 60 && !onTheRoadSpeed; ++frame) {
    onTheRoadSpeed =
        std::abs(sound->revs() - EngineRevs::target(vehicle->speed(), vehicle->spec.topSpeedKmh, 0)) < 0.02f;
    frames(1);
  }
  EXPECT_TRUE(onTheRoadSpeed);
  EXPECT_TRUE(source().isPlaying());
}

TEST_F(EngineSoundTest, APausedGameHushesTheEngineAndAnEndedAttemptLetsItDie) {
  engine->time().setTimeScale(0);
  frames(1);
  EXPECT_TRUE(source().isPaused());
  engine->time().setTimeScale(1);
  frames(1);
  EXPECT_TRUE(source().isPlaying());

  gm->isLevelFail = true;
  seconds(1.5);
  EXPECT_EQ(source().volume, 0);
}

}  // namespace
}  // namespace hauler::test
