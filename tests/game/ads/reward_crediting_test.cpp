// Reward crediting: every path that pays coins, the coins popup's lines for each kind of
// reward, its late close button, the pending-callback rule, and the watch-another-video
// button of the popup.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "tests/game/ads/framework_fixture.h"
#include "tests/support/temp_dir.h"

namespace hauler::test {
namespace {

using Desc = AdManager::RewardDescType;
using Type = AdManager::RewardType;

// Runs with fake networks in testing mode, where neither the gift page nor the menu appears, so
// balances start at 0 and the start scene stays loaded.
class RewardCreditingTest : public FrameworkFixture {
 protected:
  void SetUp() override {
    FrameworkFixture::SetUp();
    loadStart(true, true);
    popup = CoinsAddedPopUp::instance.get();
  }
  std::string desc() const { return popup->Desc->text(); }
  std::string amount() const { return popup->RewardDesc->text(); }
  CoinsAddedPopUp* popup = nullptr;
};

struct LineCase {
  Desc desc;
  const char* thanks;
};

class CoinsPopupLinesTest : public RewardCreditingTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(CoinsPopupLinesTest, ThanksForTheKindOfRewardAboveTheAmount) {
  // A marker that tells a line set to empty from one left alone: Notification and Other clear it,
  // while WelcomeGift leaves it standing.
  popup->Desc->setText("earlier line");
  store->setInt("totalCoins", 250);
  // The popup opens for the WelcomeGift description too, because the reward type, here Coins,
  // decides whether it is shown and the description just picks the line.
  CallbacksController::instance->AddCoins(100, GetParam().desc, Type::Coins);
  EXPECT_EQ(coins(), 350);
  EXPECT_TRUE(popupOpen());
  EXPECT_EQ(desc(), GetParam().thanks);
  EXPECT_EQ(amount(), "Your reward 100 Coins");
}

INSTANTIATE_TEST_SUITE_P(Kinds, CoinsPopupLinesTest,
                         ::testing::Values(LineCase{Desc::WatchVideo, "Thank you for Watching!"},
                                           LineCase{Desc::Sharing, "Thank you for Sharing!"},
                                           LineCase{Desc::Rating, "Thank you for Rating!"},
                                           LineCase{Desc::Notification, ""}, LineCase{Desc::Other, ""},
                                           LineCase{Desc::WelcomeGift, "earlier line"}));

TEST_F(RewardCreditingTest, WelcomeGiftAndWatchAgainPayWithoutThePopup) {
  CallbacksController::instance->AddCoins(50, Desc::WelcomeGift, Type::WelcomeGift);
  // The same description opens the popup when the type is Coins; here the type WatchVideoAgain
  // keeps it closed. The balance is still paid: 50 + 30 = 80.
  CallbacksController::instance->AddCoins(30, Desc::WatchVideo, Type::WatchVideoAgain);
  EXPECT_EQ(coins(), 80);
  EXPECT_FALSE(popupOpen());
}

TEST_F(RewardCreditingTest, ARewardOnAFullBalanceLeavesItFull) {
  // Adding 100 to a balance 20 below the limit would overflow by 80, which is undefined for a
  // signed int, so the credit has to stop at the maximum.
  store->setInt("totalCoins", std::numeric_limits<int>::max() - 20);
  CallbacksController::instance->AddCoins(100, Desc::WatchVideo, Type::Coins);
  EXPECT_EQ(coins(), std::numeric_limits<int>::max());
}

TEST_F(RewardCreditingTest, VideoReportPaysOnlyRewardedCoinVideos) {
  struct Case {
    Type type;
    bool rewarded;
    int paid;
  };
  for (const Case c : {Case{Type::Coins, true, 70}, Case{Type::Coins, false, 0}, Case{Type::DoubleCoins, true, 0},
                       Case{Type::Resume, true, 0}, Case{Type::WatchVideoAgain, true, 0}}) {
    store->setInt("totalCoins", 0);
    ads->ShowRewardVideo(70, c.type);
    // The rotation moves on with each request, so the test ends whichever fake is on screen
    // instead of naming a network.
    ASSERT_NE(showing(), nullptr);
    showing()->finish(c.rewarded);
    EXPECT_EQ(coins(), c.paid) << static_cast<int>(c.type) << " rewarded=" << c.rewarded;
    // The shown fake is no longer ready; without this, later requests would find fewer and fewer
    // videos.
    for (auto* f : net) f->ready = true;
  }
}

TEST_F(RewardCreditingTest, PendingCallbackTakesTheNextReportOfAnyVideo) {
  std::vector<bool> got;
  // The index rests on slot 2, which is disabled. The first request shows nothing and moves on to
  // slot 3, so the second one reaches network 1 while the first callback is still waiting.
  ads->RotationVideoAdsList = {0, 0, 0, 1};
  ads->SetInitialAdIndex();  // rests on a disabled slot: the first request shows nothing
  ads->ShowRewardVideoWithCallback([&](bool r) { got.push_back(r); });
  EXPECT_EQ(showing(), nullptr);
  ads->ShowRewardVideo(40, Type::Coins);
  showing()->finish(true);
  EXPECT_EQ(got, std::vector<bool>{true});
  EXPECT_EQ(coins(), 0);  // the report went to the callback, not to crediting
  EXPECT_FALSE(ads->RewardSuccessEvent);
}

TEST_F(RewardCreditingTest, CloseButtonGrowsInOnlyAfterTwoAndAHalfSeconds) {
  CallbacksController::instance->AddCoins(10, Desc::WatchVideo, Type::Coins);
  GameObject* close = popup->CloseBtn.get();
  ASSERT_NE(close, nullptr);
  // Checks the button's scale at 2.4 s, just before it starts to grow, and at 3.4 s, when it must
  // have reached full size.
  seconds(2.4);
  EXPECT_LT(close->transform().localScale().x, 0.01f);
  seconds(1.0);
  EXPECT_NEAR(close->transform().localScale().x, 1.0f, 0.02f);
  EXPECT_NEAR(popup->PopUp->transform().localPosition().y, 0.0f, 1.0f);  // slid in
}

TEST_F(RewardCreditingTest, WatchAnotherVideoPaysWithTwoToastsAndClosesThePopup) {
  ads->RewardToWatchAnotherVideo = 100;
  CallbacksController::instance->AddCoins(10, Desc::WatchVideo, Type::Coins);
  toasts.clear();
  popup->WatchVideoClick();
  // An unwatched video changes nothing: the popup stays open and the balance stays at 10. The
  // watched one below adds 100 and closes the popup.
  showing()->finish(false);
  EXPECT_TRUE(popupOpen());
  EXPECT_EQ(coins(), 10);
  for (auto* f : net) f->ready = true;
  popup->WatchVideoClick();
  showing()->finish(true);
  EXPECT_EQ(coins(), 110);
  EXPECT_FALSE(popupOpen());
  // The two toasts differ in the capital C, and comparing the whole list also shows that the
  // unwatched video raised none.
  EXPECT_EQ(toasts, (std::vector<std::string>{"100 coins added successfully", "100 Coins added successfully"}));
}

TEST_F(RewardCreditingTest, DelayedRewardsArriveTwoSecondsLaterEachWithItsPopup) {
  // A reward of 0 adds no coins, but the like is recorded at once, before the delay has passed.
  ads->FBLike(0);
  EXPECT_EQ(store->getString("FacebookUsed"), "true");
  ads->TwitterFollow(25);
  ads->YoutubeSubscribe(15);
  // Sampled at 1.9 s and 2.1 s, on either side of the 2 s delay; the balance is then 0 + 25 + 15 =
  // 40.
  seconds(1.9);
  EXPECT_EQ(coins(), 0);
  seconds(0.2);
  EXPECT_EQ(coins(), 40);
  EXPECT_EQ(desc(), "Thank you for Sharing!");
}

// With the shipped stand-ins: a scene change while a video is on screen leaves the video
// playing to its end, which pays once, gives the game its time back and takes new requests.
class RealNetworksTest : public FrameworkFixture {};

TEST_F(RealNetworksTest, VideoOutlivesASceneChangeAndPaysOnce) {
  loadStart(false, true);
  // Gives the networks time to load a video before one is asked for.
  seconds(0.6);
  ads->ShowRewardVideo(30, Type::Coins);
  frames(2);
  ASSERT_TRUE(adapter->network(1)->isShowing());
  engine->scenes().loadSceneNow("MainMenu");
  seconds(5.2);
  // ads and adapter are used after the scene change without being fetched again, so both must
  // survive the loading of another scene.
  EXPECT_EQ(coins(), 30);
  EXPECT_EQ(engine->time().timeScale(), 1.0f);
  EXPECT_FALSE(adapter->IsRewardVideoRequested);
  ads->ShowRewardVideo(30, Type::Coins);
  EXPECT_TRUE(adapter->IsRewardVideoRequested);
}

// Builds on the plain scene fixture because the engine needs a settings file here, while
// FrameworkFixture sets its engine up with defaults.
class CoinsOnDiskTest : public InGameSceneFixture {};

TEST_F(CoinsOnDiskTest, CreditIsOnDiskWhenThePopupOpens) {
  TempDir dir;
  EngineSetup setup;
  setup.settingsFile = (dir.path() / "settings.db").string();
  std::string error;
  ASSERT_TRUE(setUpEngine(setup, error)) << error;
  engine->scenes().loadSceneNow("Start");
  // Has to be set before the first frame, which is when the start-up road would begin.
  AdManager::instance->SkipStartUp = true;
  frames(1);
  CallbacksController::instance->AddCoins(75, Desc::WatchVideo, Type::Coins);
  ASSERT_TRUE(CoinsAddedPopUp::instance->gameObject()->activeSelf());
  // What a process killed at this moment leaves on disk.
  SettingsStore disk(dir.path() / "settings.db");
  // Read through a second store while the engine is still running, so a write left until shutdown
  // would not be seen here.
  EXPECT_EQ(disk.getInt("totalCoins"), 75);
}

}  // namespace
}  // namespace hauler::test
