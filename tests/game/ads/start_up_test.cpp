// The start scene's road: the welcome gift on the first launch only, the launch count, and
// the menu scene loaded exactly once whichever of its triggers fires first.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/sprite.h"
#include "game/engagement/welcome_gift_page.h"
#include "tests/game/ads/framework_fixture.h"

namespace hauler::test {
namespace {

// Records the name of each scene loaded after set-up, so the tests can check not only that the
// menu was loaded but how often.
class StartUpTest : public FrameworkFixture {
 protected:
  void SetUp() override {
    FrameworkFixture::SetUp();
    engine->scenes().addLoadedListener([this](const SceneInfo& s) { loaded.push_back(s.name); });
  }
  int menuLoads() const { return static_cast<int>(std::count(loaded.begin(), loaded.end(), "MainMenu")); }
  bool giftOpen() const { return WelcomeGiftPage::instance && WelcomeGiftPage::instance->gameObject()->activeSelf(); }
  bool loadingShown() const { return ads->Loading && ads->Loading->activeSelf(); }
  std::vector<std::string> loaded;
};

TEST_F(StartUpTest, FirstLaunchOffersTheGiftOnceAndClaimingLeadsToTheMenu) {
  loadStart();
  EXPECT_TRUE(giftOpen());
  EXPECT_EQ(store->getString("IsGotWelcomeGift"), "true");  // stored before any claim
  EXPECT_EQ(store->getInt("SessionCount"), 1);
  // The manager holds the number of launches before this one, while the stored value already
  // includes it.
  EXPECT_EQ(ads->SessionCount, 0);
  // Longer than the 8 s wait for the menu, which shows that the wait does not begin while the gift
  // is open.
  seconds(10);
  EXPECT_EQ(menuLoads(), 0);  // the menu waits for the gift

  WelcomeGiftPage::instance->claimBtnClick();
  // A second click must not pay again; the balance is compared with a single reward both here and
  // after the menu has loaded.
  WelcomeGiftPage::instance->claimBtnClick();
  EXPECT_EQ(coins(), ads->WelcomeGiftReward);
  EXPECT_GT(coins(), 0);
  EXPECT_FALSE(popupOpen());
  EXPECT_FALSE(giftOpen());
  EXPECT_FALSE(WelcomeGiftPage::instance->ClaimBtn->interactable());
  EXPECT_TRUE(loadingShown());
  // 7.9 s and then 0.2 s more bracket the 8 s between claiming the gift and loading the menu.
  seconds(7.9);
  EXPECT_EQ(menuLoads(), 0);
  seconds(0.2);
  EXPECT_EQ(menuLoads(), 1);
  EXPECT_FALSE(loadingShown());
  EXPECT_EQ(coins(), ads->WelcomeGiftReward);  // paid once
}

TEST_F(StartUpTest, ClosingTheGiftUnclaimedAlsoLeadsOnAndTheGiftNeverReturns) {
  loadStart();
  WelcomeGiftPage::instance->Close();
  seconds(8.1);
  EXPECT_EQ(menuLoads(), 1);
  EXPECT_EQ(coins(), 0);

  // The next launch, with the same settings store.
  loaded.clear();
  engine->scenes().loadSceneNow("Start");
  // Loading the start scene again can bring a new manager, so the pointer is fetched anew before
  // its count is read. The settings store carries over, which is why the gift stays away and the
  // count goes on to 2.
  ads = AdManager::instance.get();
  frames(1);
  EXPECT_FALSE(giftOpen());
  EXPECT_EQ(ads->SessionCount, 1);
  EXPECT_EQ(store->getInt("SessionCount"), 2);
}

TEST_F(StartUpTest, MenuLoadsOnceWhenBothTheWaitAndTheImageFire) {
  // Marks the gift as already given, so the 8 s wait starts with the scene instead of after the
  // gift page closes.
  store->setString("IsGotWelcomeGift", "true");
  loadStart();
  EXPECT_FALSE(giftOpen());
  seconds(3);
  ads->startRoutine(ads->OpenMenuScene(0, true));  // the promotional image arrived
  frames(1);
  EXPECT_EQ(menuLoads(), 1) << "nothing is left to wait for, so the menu is built in this frame";
  frames(1);
  EXPECT_EQ(menuLoads(), 1);
  // Brings the total to about 9 s, past the end of the original 8 s wait, which must not load the
  // menu a second time.
  seconds(6);
  EXPECT_EQ(menuLoads(), 1);
  ads->LoadFirstScene();  // a late call finds the menu requested
  seconds(9);
  EXPECT_EQ(menuLoads(), 1);
}

TEST_F(StartUpTest, MenuLoadsAtOnceWhenTheImageIsAlreadyThere) {
  store->setString("IsGotWelcomeGift", "true");
  engine->scenes().loadSceneNow("Start");
  // Set between loading the scene and its first frame, which loadStart() would not allow. An empty
  // sprite is enough, since its presence is what counts.
  AdManager::instance->menuAdImg = std::make_shared<Sprite>();
  frames(1);
  EXPECT_EQ(menuLoads(), 1);
}

TEST_F(StartUpTest, GiftClosedWithTheImageAlreadyThereOpensTheMenuAtOnce) {
  loadStart();
  ads->menuAdImg = std::make_shared<Sprite>();
  WelcomeGiftPage::instance->Close();
  // Far shorter than the 8 s wait, so the menu can only have come from the image that was already
  // there.
  frames(2);
  EXPECT_EQ(menuLoads(), 1);
}

TEST_F(StartUpTest, TestingModeKeepsTheFrameworkButRunsNoRoad) {
  loadStart(true, true);
  seconds(9);
  EXPECT_FALSE(giftOpen());
  EXPECT_EQ(menuLoads(), 0);
  // Testing mode still counts the launch and sets the rotation to its first network; what it
  // leaves out is the gift and the menu, even after 9 s.
  EXPECT_EQ(store->getInt("SessionCount"), 1);
  EXPECT_EQ(ads->AdIndexAtVideoRAdsList, 0);
}

}  // namespace
}  // namespace hauler::test
