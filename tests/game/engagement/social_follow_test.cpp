// The follow panel's rotation over the four follow buttons, the follow payments, and the
// social-network sign-in with its consent dialog.
#include "game/engagement/facebook_controller.h"
#include "tests/game/engagement/engagement_fixture.h"

namespace hauler::test {
namespace {

class SocialFollowTest : public EngagementFixture {
 protected:
  void SetUp() override {
    ads->FacebookUrl = "https://hauler.example/follow/friends";
    ads->YoutubeUrl = "https://hauler.example/follow/video";
  }
  // Lists the buttons in rotation order: Facebook is position 0, YouTube 1, Twitter 2 and
  // Instagram 3.
  std::vector<std::string> buttons() const {
    return shown({panel->FacebookBtn, panel->YoutubeBtn, panel->TwitterBtn, panel->InstagramBtn});
  }
  // Needs the ad manager from the base constructor. The page addresses are set later, in SetUp(),
  // so they have to be read when a button is clicked.
  SocialBtnsController* panel = &addFollowPanel();
};

// One row of the rotation table: the follows already used and the stored position before the panel
// opens, then the buttons shown and the position stored afterwards.
struct RotationCase {
  const char* name;
  std::vector<const char*> used;
  int position;
  std::vector<std::string> shows;
  int stored;
};

// The search starts at the stored position, passes over used buttons and stores the place after
// the one shown. With Facebook and YouTube used, position 0 moves on to Twitter at 2 and stores 3.
// Position 4 lies past Instagram, so it wraps to Facebook and stores 1. When nothing is left, the
// position stays as it was.
TEST_F(SocialFollowTest, EachOpeningShowsTheNextUnusedButton) {
  const std::vector<RotationCase> cases = {
      {"nothing used", {}, 0, {"FacebookBtn"}, 1},
      {"next opening", {}, 1, {"YoutubeBtn"}, 2},
      {"skips used slots", {"FacebookUsed", "YoutubeUsed"}, 0, {"TwitterBtn"}, 3},
      {"wraps after Instagram", {}, 4, {"FacebookBtn"}, 1},
      {"an unknown position counts as used", {}, 9, {"FacebookBtn"}, 1},
      {"all used", {"FacebookUsed", "YoutubeUsed", "TwitterUsed", "InstagramUsed"}, 2, {}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The flags live in the store and would carry over from the previous row, so all four are
    // reset before this row's own are set.
    for (const char* key : {"FacebookUsed", "YoutubeUsed", "TwitterUsed", "InstagramUsed"})
      store->setString(key, "false");
    for (const char* key : c.used) store->setString(key, "true");
    store->setInt("ScocialBtnType", c.position);
    // The rotation moves once per opening, so the panel is closed first to make the next call a
    // fresh one.
    panel->Close();
    ads->ShowSocialBtns();
    EXPECT_EQ(buttons(), c.shows);
    EXPECT_EQ(store->getInt("ScocialBtnType", 0), c.stored);
    EXPECT_EQ(panel->AllUsedTxt->activeSelf(), c.shows.empty());
  }
}

TEST_F(SocialFollowTest, AFollowOpensThePagePaysLaterAndMovesOn) {
  ads->ShowSocialBtns();
  ASSERT_EQ(buttons(), std::vector<std::string>{"FacebookBtn"});
  panel->FacebookBtnClick();
  EXPECT_EQ(opened, std::vector<std::string>{"https://hauler.example/follow/friends"});
  EXPECT_EQ(flag("FacebookUsed"), "true");
  // The panel moves on within the click, while the 100 coins follow about two seconds later.
  EXPECT_EQ(buttons(), std::vector<std::string>{"YoutubeBtn"});
  run(1.9);
  EXPECT_EQ(coins(), 0);
  run(0.2);
  EXPECT_EQ(coins(), 100);
  // The three clicks come without a pause, so their payments are pending together. None may
  // replace another: 100 from before plus three times 100 gives 400.
  panel->YoutubeBtnClick();
  panel->TwitterBtnClick();
  panel->InstagramBtnClick();
  EXPECT_TRUE(buttons().empty());
  run(2.1);
  EXPECT_EQ(coins(), 400);
  // The position survives a restart, and a panel with every follow used stays empty.
  relaunch();
  // The relaunch destroyed the earlier panel along with its engine, so a new one is built. It can
  // only know the used follows from the settings.
  auto& again = addFollowPanel();
  ads->ShowSocialBtns();
  EXPECT_TRUE(shown({again.FacebookBtn, again.YoutubeBtn, again.TwitterBtn, again.InstagramBtn}).empty());
}

TEST_F(SocialFollowTest, SignInAsksForConsentAndADeclineLeavesThePlayerSignedOut) {
  auto& fb = framework->addComponent<FacebookController>();
  run(0.5);  // the SDK initialises, then the app is activated
  ASSERT_TRUE(social->activated());
  fb.FBLogIn();
  ASSERT_EQ(social->dialogShown(), "login");
  social->answerDialog(false);
  run(0.5);
  EXPECT_FALSE(social->isLoggedIn());
  // A decline is not remembered as a refusal, so the same control asks again and can succeed this
  // time.
  fb.FBLogIn();
  social->answerDialog(true);
  run(0.5);
  EXPECT_TRUE(social->isLoggedIn());
  fb.FBLogIn();  // signed in: the same control signs out
  EXPECT_FALSE(social->isLoggedIn());
}

TEST_F(SocialFollowTest, APostCanBeCancelledAndNeedsTheNetwork) {
  auto& fb = framework->addComponent<FacebookController>();
  run(0.5);
  ads->ShareUrl = "https://hauler.example/play";
  fb.FBShare();
  EXPECT_EQ(social->dialogShown(), "share");
  // The key is held for one frame so that the engine sees the press, then released so it does not
  // stay down for the rest of the test.
  input->injectKey(Key::Escape, true);  // the back key cancels the dialog
  frames(1);
  input->injectKey(Key::Escape, false);
  EXPECT_EQ(social->dialogShown(), "");
  fb.FBShare();
  online = false;  // gone while the dialog is open: posting fails
  // The player agrees here, yet the dialog only closes, because the network is gone. The call
  // after it starts offline and never gets as far as a dialog.
  social->answerDialog(true);
  run(0.5);
  EXPECT_EQ(social->dialogShown(), "");
  fb.FBShare();
  EXPECT_EQ(social->dialogShown(), "") << "no network: the post fails without asking";
}

}  // namespace
}  // namespace hauler::test
