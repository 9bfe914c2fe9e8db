// The shipped in-game scene's own data: the level roots and trucks the controller needs, in
// the order their builders rely on, the coin rewards agreeing with the level files, and the
// scene opened directly (no menu, no testing launch) playing its default level for real.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/level/game_manager.h"
#include "game/level/level_data.h"
#include "game/level/player_manager.h"
#include "game/level/save_point_handler.h"
#include "game/world/level_builder.h"
#include "game/world/truck_builder.h"
#include "tests/game/level/in_game_scene.h"

namespace hauler::test {
namespace {

// Starts the engine layers but loads no scene, because the tests enter differently: one through
// launch in testing mode, the other by loading the scene directly.
class InGameSceneTest : public InGameSceneFixture {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(setUpEngine(EngineSetup{}, error)) << error;
  }
};

TEST_F(InGameSceneTest, LevelsAndTrucksCarryTheirBuildersFirstAndRewardsMatchTheLevelFiles) {
  launch(1, 1);
  GameManager* gm = GameManager::_instance.get();
  // Asserted rather than expected, because everything below reads through this pointer.
  ASSERT_TRUE(gm);
  ASSERT_EQ(gm->levels.size(), 15u);
  ASSERT_EQ(gm->levelReward.size(), 15u);
  // n is the 1-based number that the level files and builders use; the controller's lists are
  // 0-based, hence n - 1.
  for (int n = 1; n <= 15; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    GameObject* root = gm->levels[static_cast<std::size_t>(n - 1)].get();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->activeSelf(), n == 1) << "only the level in play is shown";
    // The builder fills LevelData before LevelData wakes up, so it must come first.
    ASSERT_GE(root->components().size(), 3u);
    auto* builder = dynamic_cast<LevelBuilder*>(root->components()[0].get());
    ASSERT_TRUE(builder);
    EXPECT_EQ(builder->level, n);
    // Checked by position, directly after the builder, whereas the save point handler may sit
    // anywhere on the root.
    EXPECT_TRUE(dynamic_cast<LevelData*>(root->components()[1].get()));
    EXPECT_TRUE(root->getComponent<SavePointHandler>());
    char file[32];
    // The number is padded to two digits: level 7 reads levels/level07.json.
    std::snprintf(file, sizeof file, "levels/level%02d.json", n);
    std::ifstream in(kData / file);
    ASSERT_TRUE(in) << file;
    // The reward is stored twice, in the scene and in the level file; this catches a change made
    // to only one of them.
    EXPECT_EQ(gm->levelReward[static_cast<std::size_t>(n - 1)], nlohmann::json::parse(in).at("reward").get<int>());
  }
  ASSERT_EQ(gm->trucks.size(), 10u);
  // Trucks are numbered from 0 here, so the 1-based truck 1 given to launch is index 0, the only
  // one shown.
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE("truck " + std::to_string(i));
    GameObject* truck = gm->trucks[static_cast<std::size_t>(i)].get();
    ASSERT_TRUE(truck);
    EXPECT_EQ(truck->tag(), "Player");
    EXPECT_EQ(truck->activeSelf(), i == 0);
    ASSERT_GE(truck->components().size(), 2u);
    // The order counts here as it does for the levels: builder first, PlayerManager right behind
    // it.
    auto* builder = dynamic_cast<TruckBuilder*>(truck->components()[0].get());
    ASSERT_TRUE(builder);
    EXPECT_EQ(builder->truck, i);
    EXPECT_TRUE(dynamic_cast<PlayerManager*>(truck->components()[1].get()));
  }
}

TEST_F(InGameSceneTest, OpenedDirectlyItPlaysItsOwnLevelAndCompletingItOpensTheNext) {
  // With level 1 the highest open level, completing it can raise the count to 2.
  engine->get<SettingsStore>()->setInt("levelUnlocked", 1);
  std::ostringstream out;
  ScenarioRunner runner(*engine, hooks(), out);
  // No testing launch object exists on this path, so isTesting stays false and completion may
  // store progress and coins.
  engine->scenes().loadSceneNow("InGame");
  GameManager* gm = GameManager::_instance.get();
  ASSERT_TRUE(gm);
  EXPECT_FALSE(gm->isTesting);
  EXPECT_EQ(gm->myLevel.get(), engine->find("Level1"));
  EXPECT_EQ(gm->myTruck.get(), engine->find("Truck0"));
  runner.execute("teleport component:PlayerManager Level1/Pickup");
  runner.execute("wait 1");
  // The finish is brought to the truck, not the other way round, so the truck is not moved again
  // after its pickup.
  runner.execute("teleport Level1/Finish component:PlayerManager");
  runner.execute("frames 3");
  EXPECT_TRUE(gm->isLevelComplete);
  auto* store = engine->get<SettingsStore>();
  EXPECT_EQ(store->getInt("levelUnlocked"), 2);
  EXPECT_EQ(store->getInt("totalCoins"), 100);
}

}  // namespace
}  // namespace hauler::test
