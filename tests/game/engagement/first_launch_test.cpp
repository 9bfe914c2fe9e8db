// A first launch of the shipped game through level 1: the welcome gift, the menu's game
// services sign-in, the level driven to its finish, then the rate popup rated five stars. The
// coins arrive once, the services show level 1's achievement, and the events file holds the
// level's events in order.
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/app/app_services.h"
#include "game/ads/ad_manager.h"
#include "game/app/outside_services.h"
#include "game/core/game_enum.h"
#include "sdk/analytics/analytics_standin.h"
#include "sdk/services/game_services_standin.h"
#include "tests/game/level/in_game_scene.h"
#include "tests/support/temp_dir.h"

namespace hauler::test {
namespace {

class FirstLaunchTest : public InGameSceneFixture {
 protected:
  void SetUp() override {
    std::string error;
    // A fatal failure here keeps the test body from running on a half-built engine, and the
    // message carries the reason.
    ASSERT_TRUE(setUpEngine(EngineSetup{}, error)) << error;
    // Answers yes every time, so the outcome doesn't depend on the network of the machine running
    // the test.
    engine->get<AppServices>()->setNetworkProbe([] { return true; });
    addOutsideServices(*engine, data.path());
  }
  /// Runs script lines through the scenario runner; false (with its output) when one fails.
  ::testing::AssertionResult play(const std::string& lines) {
    // Needs runner to be set. The runner writes into out, which isn't cleared between scripts, so
    // a failure message also shows the output of earlier ones.
    std::istringstream script(lines);
    if (runner->run(script, "first_launch") == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << out.str();
  }
  int coins() const { return engine->get<SettingsStore>()->getInt(GameEnum::totalCoins, 0); }
  std::vector<std::string> eventNames() const {
    std::vector<std::string> names;
    std::ifstream in(engine->get<AnalyticsStandIn>()->eventsFile());
    for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line).at("name"));
    return names;
  }

  TempDir data;
  // Declared before runner, which writes to it, so it is destroyed after it.
  std::ostringstream out;
  std::unique_ptr<ScenarioRunner> runner;
};

TEST_F(FirstLaunchTest, FromTheWelcomeGiftToAFiveStarRatingAfterLevelOne) {
  runner = std::make_unique<ScenarioRunner>(*engine, hooks(), out);
  engine->scenes().loadSceneNow("Start");
  // The waits let each page finish opening before the next press; 8.2 leaves a little over the
  // menu's 8 seconds. The first teleport names the player and then the pickup, while the second
  // names the finish first and the player second.
  ASSERT_TRUE(play(R"(
    wait 0.5
    press FrameworkCanvas/WelcomeGiftPage/PopUp/Card/Claim
    # without a promotional image the menu opens 8 seconds later
    wait 8.2
    # the menu's hook asks the player to sign in to game services
    press GameServicesConsent/Card/Yes
    wait 0.5
    press Canvas/MenuPage/Play
    wait 1.8
    press Canvas/UpgradePage/Select
    wait 1.2
    press Canvas/ModeSelectPage/Cargo
    wait 1.2
    press Canvas/EnviSelectPage/Highway
    wait 1.8
    press Canvas/LevelSelectionPage/Viewport/AllLevels/Level1
    wait 2
    press Canvas/Instruction1/Card/Close
    teleport component:PlayerManager Level1/Pickup
    wait 3.2
    teleport Level1/Finish component:PlayerManager
    frames 2
    press Canvas/LevelCompletePage/Card/Next
    wait 1.1
  )"));
  EXPECT_EQ(engine->get<SettingsStore>()->getString("IsGoogleAuthenticate"), "true");
  // The rating script presses buttons on this page, so the test stops here if it isn't showing.
  ASSERT_TRUE(engine->find("RatePage") && engine->find("RatePage")->activeInHierarchy()) << out.str();
  // Taken after the gift and the level, so the difference measured below comes from the rating
  // alone.
  const int beforeRating = coins();
  ASSERT_TRUE(play(R"(
    press FrameworkCanvas/RatePage/PopUp/Card/Stars/Star5
    press FrameworkCanvas/RatePage/PopUp/Card/RateBtn
    wait 2.1
  )"));
  const int rateCoins = AdManager::instance->RateCoins;
  // With a reward of zero the balance check would pass even if nothing had been paid.
  ASSERT_GT(rateCoins, 0);
  EXPECT_EQ(coins(), beforeRating + rateCoins);
  // Three more seconds give a second payment time to show up.
  ASSERT_TRUE(play("wait 3\n"));
  EXPECT_EQ(coins(), beforeRating + rateCoins) << "paid once";
  EXPECT_EQ(engine->get<SettingsStore>()->getString("IsRated"), "true");

  AdManager::instance->ShowAchievements();
  auto* services = engine->get<GameServicesStandIn>();
  EXPECT_TRUE(services->achievementsShown());
  // Five achievements are listed, and finishing level 1 unlocks the first alone.
  EXPECT_EQ(services->achievementStates(),
            (std::vector<std::string>{"Unlocked", "Locked", "Locked", "Locked", "Locked"}));
  // The whole list is compared, so a repeated level event or a RatePopupClosed after the rating
  // would fail too.
  EXPECT_EQ(eventNames(), (std::vector<std::string>{"Levelstart_1", "LevelCompleted_1", "RatePopupClicked"}));
}

}  // namespace
}  // namespace hauler::test
