// The rate and share popups: star choices, the once-only payment and the store link, the
// share road and its failure, the rate buttons, and when the popups are scheduled.
#include "engine/ui/button.h"
#include "game/engagement/rate_btn_handler.h"
#include "tests/game/engagement/engagement_fixture.h"

namespace hauler::test {
namespace {

class RateShareTest : public EngagementFixture {
 protected:
  // The two amounts differ so that a balance tells which popup paid. They are set after the rate
  // page was built, so the page has to take the amount from the ad manager later than its
  // construction.
  void SetUp() override {
    ads->RateCoins = 200;
    ads->ShareCoins = 150;
    ads->ShareUrl = "https://hauler.example/play";
  }
  // Compares the names of the visible objects and not a count, so a failure says which stars are
  // lit.
  std::vector<std::string> stars() const { return shown(rate->FillStars); }
  std::vector<std::string> actionButtons() const { return shown({rate->RateBtn, rate->ThankYouBtn}); }

  // Initialised after the base constructor has run launch(), so the engine and the ad manager
  // already exist when the page is built.
  RatePage* rate = &addRatePage();
};

// One row of the star table: the clicks made in order on a freshly opened page, what is visible
// after the last one, and only the events that this row added.
struct StarCase {
  std::vector<int> clicks;
  std::vector<std::string> stars;
  std::string button;
  std::vector<std::string> events;
};

// The line runs between 3 and 4 stars: 4 and 5 offer RateBtn, 3 and below ThankYouBtn. Each click
// logs its own event, so {5, 2} gives a clicked event and then a closed one, and the button
// changes from RateBtn to ThankYouBtn.
TEST_F(RateShareTest, StarsFillUpToTheChoiceAndTheChoiceDecidesTheButton) {
  const std::vector<StarCase> cases = {
      {{5}, {"Star1", "Star2", "Star3", "Star4", "Star5"}, "RateBtn", {"RatePopupClicked"}},
      {{3}, {"Star1", "Star2", "Star3"}, "ThankYouBtn", {"RatePopupClosed"}},
      {{4}, {"Star1", "Star2", "Star3", "Star4"}, "RateBtn", {"RatePopupClicked"}},
      // Lowering the rating leaves the higher stars lit until the page opens again.
      {{5, 2}, {"Star1", "Star2", "Star3", "Star4", "Star5"}, "ThankYouBtn", {"RatePopupClicked", "RatePopupClosed"}},
  };
  run(0.5);  // collection is on once the dependency check has answered
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.clicks));
    // The events file grows over all rows, so the length before the clicks marks where this row's
    // own events begin.
    const std::size_t before = eventNames().size();
    // The same page serves every row. Opening it has to clear the stars and buttons left by the
    // row before, which the next two checks confirm.
    rate->Open();
    EXPECT_TRUE(stars().empty());
    EXPECT_TRUE(actionButtons().empty());
    for (int n : c.clicks) rate->StarClick(n);
    EXPECT_EQ(stars(), c.stars);
    EXPECT_EQ(actionButtons(), std::vector<std::string>{c.button});
    const auto names = eventNames();
    EXPECT_EQ(std::vector<std::string>(names.begin() + static_cast<long>(before), names.end()), c.events);
  }
}

TEST_F(RateShareTest, RatingOpensTheStorePageAndPaysOnceTwoSecondsLater) {
  rate->Open();
  rate->StarClick(5);
  rate->RateClick();
  EXPECT_EQ(flag("IsRated"), "true");
  EXPECT_FALSE(rate->gameObject()->activeSelf());
  // The market link arrives through the toast handler and not the URL launcher, so it is looked
  // for in toasts. The size is tested first, so an empty list fails the check without being
  // indexed.
  EXPECT_TRUE(toasts.size() == 1 && toasts[0] == "market://details?id=" + app->packageId()) << toasts.size();
  // 1.9 seconds is just short of the payment delay and 2.1 just past it. The page is already
  // inactive by then, so the payment must not depend on it staying open. Five more seconds would
  // reveal a second payment.
  run(1.9);
  EXPECT_EQ(coins(), 0);
  run(0.2);
  EXPECT_EQ(coins(), 200);
  run(5);
  EXPECT_EQ(coins(), 200);
  // Rated: the level hook no longer offers the popup.
  EXPECT_FALSE(ads->CheckAndDisplayPopUp(1));
}

TEST_F(RateShareTest, ThankYouAndRateCoinsZeroPayNothing) {
  rate->Open();
  rate->StarClick(3);
  rate->ThankYouClick();
  // The thank-you road sets the same flag as the rating road but opens no store page, hence the
  // empty toast list.
  EXPECT_EQ(flag("IsRated"), "true");
  EXPECT_TRUE(toasts.empty());
  ads->RateCoins = 0;
  rate->Open();
  rate->StarClick(5);
  rate->RateClick();
  // One wait covers both halves, as three seconds is past the two-second delay of a payment from
  // either road.
  run(3);
  EXPECT_EQ(coins(), 0);
}

TEST_F(RateShareTest, RateButtonsTurnOffOnceRatedAndStartOffAfterwards) {
  Button& live = button("RateMe", {0, 0});
  live.gameObject()->addComponent<RateBtnHandler>();
  // Gives the newly added handler a frame to start before its effect on the button is read.
  frames(1);
  ASSERT_TRUE(live.interactable());
  live.onClick.invoke();
  run(0.1);
  EXPECT_TRUE(rate->gameObject()->activeSelf()) << "the button opens the popup at once, whatever level";
  rate->StarClick(2);
  rate->ThankYouClick();
  // No frame passes between the click and this check, so the live button has to be switched off
  // within the click itself.
  EXPECT_FALSE(live.interactable());
  // This button did not exist when the flag was set, so its handler can only learn of the rating
  // from the stored value as it starts.
  Button& later = button("RateMeLater", {0, 200});
  later.gameObject()->addComponent<RateBtnHandler>();
  frames(1);
  EXPECT_FALSE(later.interactable());
}

TEST_F(RateShareTest, ShareCopiesTheLinkAndPaysOnce) {
  SharePage& share = addSharePage();
  share.Open();
  share.ShareClick();
  EXPECT_EQ(flag("IsFBShared"), "true");
  EXPECT_EQ(app->clipboardText(), "https://hauler.example/play");
  EXPECT_EQ(toasts, std::vector<std::string>{"Link copied to the clipboard"});
  EXPECT_FALSE(share.gameObject()->activeSelf());
  // Each call to the native side uses a bridge object, and none may be left open once the share is
  // over.
  EXPECT_EQ(bridge->openObjects(), 0);
  // The shared link is on the clipboard at once, but the coins come after the same kind of delay
  // as for a rating.
  run(2.1);
  EXPECT_EQ(coins(), 150);
  EXPECT_FALSE(ads->CheckAndDisplayPopUp(2)) << "shared: not offered again";
}

TEST_F(RateShareTest, AShareThatFailsPaysNothingAndLeavesThePopupOpen) {
  SharePage& share = addSharePage();
  ads->ShareUrl = "javascript:alert(1)";  // the native side refuses what is not a web link
  share.Open();
  share.ShareClick();
  // The flag records that a share was started and is "true" after a refused link as well. Closing
  // the popup and paying the coins depend on the outcome instead.
  EXPECT_EQ(flag("IsFBShared"), "true");
  EXPECT_TRUE(share.gameObject()->activeSelf());
  EXPECT_EQ(bridge->openObjects(), 0) << "the bridge object is released after a failed call";
  run(3);
  EXPECT_EQ(coins(), 0);
}

TEST_F(RateShareTest, ShareCoinsZeroShareRunsAndPaysNothing) {
  SharePage& share = addSharePage();
  ads->ShareCoins = 0;
  share.Open();
  share.ShareClick();
  run(3);
  // The link is still copied, so an amount of zero takes away the payment and not the share.
  EXPECT_EQ(app->clipboardText(), "https://hauler.example/play");
  EXPECT_EQ(coins(), 0);
}

TEST_F(RateShareTest, LevelCompletionSchedulesThePopupAfterItsDelayAndNotWithoutNetwork) {
  SharePage& share = addSharePage();
  ads->RatingPopInLevels = {1, 3};
  ads->SharingPopInLevels = {3};
  // Level 3 is in both lists. Nothing shows at 0.9 seconds and the popup is there at 1.1, which
  // places the delay at about one second.
  ads->RunActions(AdManager::PageType::LC, 3, 0);
  run(0.9);
  EXPECT_FALSE(rate->gameObject()->activeSelf());
  run(0.2);
  EXPECT_TRUE(rate->gameObject()->activeSelf()) << "rating wins when a level is in both lists";
  EXPECT_FALSE(share.gameObject()->activeSelf());
  // A one-star answer and the thank-you button mark the game as rated, which takes the rating
  // popup out of the choice for the next completion.
  rate->StarClick(1);
  rate->ThankYouClick();
  ads->RunActions(AdManager::PageType::LC, 3, 0);
  run(1.1);
  EXPECT_TRUE(share.gameObject()->activeSelf()) << "once rated, the same level offers the share popup";
  share.Close();
  online = false;
  // Clears the shared flag so that level 3 would qualify for the share popup again, leaving the
  // lost network as the reason for the refusal.
  store->setString("IsFBShared", "false");
  EXPECT_FALSE(ads->CheckAndDisplayPopUp(3));
  EXPECT_FALSE(ads->CheckAndDisplayPopUp(7)) << "a level in neither list";
}

}  // namespace
}  // namespace hauler::test
