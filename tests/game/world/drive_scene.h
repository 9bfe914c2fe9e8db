#pragma once
// A headless in-game scene put together in code from the level and truck builders: the game
// controller in testing mode, one level root (LevelBuilder first, LevelData second) and one
// truck (TruckBuilder, PlayerManager), with physics, tweens, settings and a silent mixer. Used
// by the level tests and the level benchmark; no test framework needed.
#include <filesystem>
#include <optional>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/asset_folder.h"
#include "engine/settings/settings_store.h"
#include "engine/tween/tween_system.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/autopilot/autopilot.h"
#include "game/level/game_manager.h"
#include "game/level/level_data.h"
#include "game/level/player_manager.h"
#include "game/world/level_builder.h"
#include "game/world/truck_builder.h"

namespace hauler::test {

class DriveScene {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  DriveScene(Engine& engine, const std::filesystem::path& dataDir) : e_(engine) {
    e_.time().setFixedDeltaTime(0.02f);
    e_.addSubsystem<AssetFolder>(dataDir);
    e_.addSubsystem<PhysicsWorld>(e_);
    e_.addSubsystem<TweenSystem>(e_);
    e_.addSubsystem<SettingsStore>();
    e_.addSubsystem<AudioSystem>(AudioOptions{.openDevice = false});
  }

  /// Builds and shows level `level` (or `custom`) with garage truck `truckIndex`, runs one frame.
  void load(int level, int truckIndex, std::optional<LevelDescription> custom = std::nullopt) {
    GameObject& top = e_.createObject("Scene");
    top.setActive(false);
    root = &e_.createObject("Level", &top);
    root->setActive(false);
    builder = &root->addComponent<LevelBuilder>();
    builder->level = level;
    builder->description = std::move(custom);
    data = &root->addComponent<LevelData>();

    truck = &e_.createObject("Truck", &top);
    truck->setActive(false);
    truck->setTag("Player");
    truck->addComponent<TruckBuilder>().truck = truckIndex;
    truck->addComponent<PlayerManager>();

    GameObject& controller = e_.createObject("GameManager", &top);
    gm = &controller.addComponent<GameManager>();
    gm->levels.push_back(root->ref());
    gm->trucks.push_back(truck->ref());
    gm->isTesting = true;
    gm->testingLevel = 1;
    gm->testingTruck = 1;
    top.setActive(true);
    e_.frame(kFrame);
  }

  Autopilot& autopilot() { return attachAutopilot(*truck, e_); }
  bool done() const { return gm->isLevelComplete || gm->isLevelFail || gm->isPreLevelFail; }
  /// Runs frames until the attempt ends or `maxSeconds` of game time have passed.
  void runUntilDone(double maxSeconds) {
    const double end = e_.time().timeExact() + maxSeconds;
    while (!done() && e_.time().timeExact() < end) e_.frame(kFrame);
  }
  Rigidbody& truckBody() const { return *truck->getComponent<Rigidbody>(); }

  GameManager* gm = nullptr;
  GameObject* root = nullptr;
  LevelBuilder* builder = nullptr;
  LevelData* data = nullptr;
  GameObject* truck = nullptr;

 private:
  Engine& e_;
};

}  // namespace hauler::test
