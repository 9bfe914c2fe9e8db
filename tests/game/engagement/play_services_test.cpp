// Game services: the automatic sign-in (interactive, declined and asked again, silent once
// agreed), the views, achievement slots by the level list, and scores.
#include "tests/game/engagement/engagement_fixture.h"

namespace hauler::test {
namespace {

class PlayServicesTest : public EngagementFixture {
 protected:
  // Goes through the ad manager's page hook, the road that starts the automatic sign-in, and then
  // lets a few frames pass for the request to reach the services.
  void menuOpens() {
    ads->RunActions(AdManager::PageType::Menu, 1, 0);
    run(0.1);
  }
  // Works where the menu still brings up the consent dialog. The half second lets the accepted
  // answer come back before a test looks at the result.
  void signIn() {
    menuOpens();
    services->acceptConsent();
    run(0.5);
  }
  // Looks progress up by identifier, so two slots that share an identifier report the same value.
  double progress(std::size_t achievement) const {
    return services->store().progress(std::string(play->achievementId(achievement)));
  }
};

TEST_F(PlayServicesTest, ADeclinedSignInIsAskedAgainAtTheNextLaunch) {
  menuOpens();
  ASSERT_TRUE(services->consentShown());
  services->declineConsent();
  run(0.5);
  EXPECT_EQ(flag("IsGoogleAuthenticate"), "false");
  menuOpens();
  EXPECT_FALSE(services->consentShown()) << "once per component life";
  // The relaunch creates a new controller, which may make its own automatic attempt. The stored
  // "false" from the decline makes that attempt interactive again.
  relaunch();
  menuOpens();
  EXPECT_TRUE(services->consentShown());
}

TEST_F(PlayServicesTest, AfterOneSignInLaterLaunchesSignInSilently) {
  signIn();
  EXPECT_EQ(flag("IsGoogleAuthenticate"), "true");
  relaunch();
  menuOpens();
  // Checked before the half second passes, so a dialog that opened and closed again would not go
  // unnoticed. Authentication itself is only expected after the wait.
  EXPECT_FALSE(services->consentShown());
  run(0.5);
  EXPECT_TRUE(services->isAuthenticated());
}

TEST_F(PlayServicesTest, ASignInWithoutNetworkFailsAndSetsNothing) {
  online = false;
  menuOpens();
  EXPECT_FALSE(services->consentShown());
  run(0.5);
  EXPECT_FALSE(services->isAuthenticated());
  EXPECT_EQ(flag("IsGoogleAuthenticate"), "false");
}

TEST_F(PlayServicesTest, TheNetworkGoingAwayWhileTheConsentIsOpenFailsTheSignIn) {
  menuOpens();
  // The network is there when the dialog opens and gone when it is answered, so accepting is not
  // enough: the connection counts at the time of the answer too.
  online = false;
  services->acceptConsent();
  run(0.5);
  EXPECT_FALSE(services->isAuthenticated());
  EXPECT_EQ(flag("IsGoogleAuthenticate"), "false");
  // Back online before the relaunch, since a sign-in without network shows no dialog and the last
  // check would then fail for another reason.
  online = true;
  relaunch();
  menuOpens();
  EXPECT_TRUE(services->consentShown()) << "asked again, interactively";
}

TEST_F(PlayServicesTest, ViewsNeedASignedInPlayerAndAskForSignInOtherwise) {
  ads->ShowLeaderBoards();
  EXPECT_FALSE(services->leaderboardShown());
  EXPECT_TRUE(services->consentShown()) << "the button starts a sign-in instead";
  services->acceptConsent();
  run(0.5);
  ads->ShowLeaderBoards();
  EXPECT_TRUE(services->leaderboardShown());
  // Closed so that the achievements view is opened from a state with no other view on screen.
  services->closeViews();
  ads->ShowAchievements();
  EXPECT_TRUE(services->achievementsShown());
}

TEST_F(PlayServicesTest, TheSlotOfALevelIsItsFirstPositionInTheList) {
  // Level 2 stands at places 0 and 2 and resolves to slot 0, and level 4 to slot 1. Levels 7 and 8
  // stand at 5 and 6, past the five achievements, so they use the first one's identifier. That is
  // why only the first two states end as "Unlocked".
  play->UnlockAchievementsInLvls = {2, 4, 2, 5, 6, 7, 8};
  signIn();
  struct Case {
    int level;
    std::size_t slot;
  };
  for (const Case c : {Case{4, 1}, Case{2, 0}, Case{7, 5}, Case{8, 6}}) {
    SCOPED_TRACE(c.level);
    ads->RunActions(AdManager::PageType::LC, c.level, 0);
    run(0.5);
    EXPECT_EQ(progress(c.slot), 100.0);
  }
  EXPECT_EQ(play->achievementId(5), play->achievementId(0)) << "slots past the five unlock the first";
  EXPECT_EQ(services->achievementStates(),
            (std::vector<std::string>{"Unlocked", "Unlocked", "Locked", "Locked", "Locked"}));
}

TEST_F(PlayServicesTest, ASignedOutCompletionUnlocksNothingEvenAfterASignIn) {
  ads->RunActions(AdManager::PageType::LC, 1, 0);
  run(0.5);
  services->declineConsent();
  signIn();
  // A completion made while signed out is not queued for later. The extra second gives a delayed
  // unlock time to show up before the slot is checked.
  run(1);
  EXPECT_EQ(services->achievementStates()[0], "Locked");
}

TEST_F(PlayServicesTest, OnlyAPositiveScoreIsSubmittedAndTheBestIsKept) {
  signIn();
  // This completion carries a score of 0. The 400 sent after 1000 is lower, so the board still
  // holds 1000 at the end.
  ads->RunActions(AdManager::PageType::LC, 9, 0);
  ads->SubmitScore(1000);
  ads->SubmitScore(400);
  run(0.5);
  EXPECT_EQ(services->store().bestScore(std::string(kHighScoreBoardId)), 1000);
}

TEST_F(PlayServicesTest, IdentifiersAreSettingsWithTheProjectsAsDefaults) {
  EXPECT_EQ(play->achievementId(0).size(), 18u);
  // Setting names count from 1 and slots from 0, so this one belongs to slot 0. The new value is
  // looked for after a relaunch, and slot 9 follows it because slots past the fifth share the
  // first identifier.
  store->setString("GameServicesAchievementId1", "CgkIxxxxxxxxEAIQAQ");
  relaunch();
  EXPECT_EQ(play->achievementId(0), "CgkIxxxxxxxxEAIQAQ");
  EXPECT_EQ(play->achievementId(9), "CgkIxxxxxxxxEAIQAQ");
}

TEST_F(PlayServicesTest, AServicesFileThatCannotBeReadIsKeptAsideAndAFreshOneStarts) {
  signIn();
  relaunch();
  // The broken text replaces the file while an engine is running, and the second relaunch is the
  // one that reads it. The consent given earlier is then gone, which shows that the services
  // started from an empty state.
  data.write("game_services.json", "{not json");
  relaunch();
  EXPECT_FALSE(services->store().consented());
  bool keptAside = false;
  // Matches by prefix, so whatever follows ".broken" in the name of the kept copy does not matter.
  for (const auto& entry : std::filesystem::directory_iterator(data.path()))
    keptAside = keptAside || entry.path().filename().string().starts_with("game_services.json.broken");
  EXPECT_TRUE(keptAside);
}

}  // namespace
}  // namespace hauler::test
