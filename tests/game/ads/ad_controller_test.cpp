// The ad network adapter: the fallback order of each show operation, the toasts when nothing
// is ready, one video on screen at a time, and how each network's end events become the one
// completion report the ad manager gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/ads/framework_fixture.h"

namespace hauler::test {
namespace {

// One row of the fallback table. ready is indexed by network code minus 1, and an empty toast
// means that no toast may appear.
struct FallbackCase {
  const char* name;
  int first;  // the show operation: 1, 2 or 3 first
  std::array<bool, 3> ready;
  bool net3Enabled;
  int shows;  // 0: nothing shown
  const char* toast;
};

class AdFallbackTest : public FrameworkFixture, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(AdFallbackTest, ShowsTheFirstReadyNetworkInItsOrder) {
  const FallbackCase& c = GetParam();
  loadStart();
  // Readiness and the network 3 switch are set after the scene has run its first frame, so nothing
  // done at start-up can overwrite them; toasts from start-up are dropped for the same reason.
  for (int code = 1; code <= 3; ++code) fake(code).ready = c.ready[static_cast<std::size_t>(code - 1)];
  adapter->IsEnableNet3Reward = c.net3Enabled;
  toasts.clear();
  if (c.first == 1) adapter->ShowNet1RewardVideo();
  if (c.first == 2) adapter->ShowNet2RewardBasedVideo();
  if (c.first == 3) adapter->ShowNet3RewardedVideoAd();
  EXPECT_EQ(shown, c.shows ? std::vector<int>{c.shows} : std::vector<int>{});
  EXPECT_EQ(toasts, *c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{});
  // The fake's video has not ended yet, so the request is still open if something was shown. With
  // nothing shown it must be closed, or the next request would be refused.
  EXPECT_EQ(adapter->IsRewardVideoRequested, c.shows != 0);
}

// The rows spell out the orders 1, 2, 3 and 2, 1, 3, while operation 3 goes straight to network 3.
// As a last resort network 3 is used if its switch is on, ready or not: Net2ThenNet3 shows it with
// no network ready, and Net1Nothing passes it over although it is ready. The two operations have
// different toast texts, so the row also tells which one gave up.
INSTANTIATE_TEST_SUITE_P(
    Orders, AdFallbackTest,
    ::testing::Values(FallbackCase{"Net1Ready", 1, {true, true, true}, true, 1, ""},
                      FallbackCase{"Net1ThenNet2", 1, {false, true, true}, true, 2, ""},
                      FallbackCase{"Net1ThenNet3", 1, {false, false, true}, true, 3, ""},
                      FallbackCase{"Net1Nothing", 1, {false, false, true}, false, 0, "Video not ready to display"},
                      FallbackCase{"Net2Ready", 2, {true, true, true}, true, 2, ""},
                      FallbackCase{"Net2ThenNet1", 2, {true, false, true}, true, 1, ""},
                      FallbackCase{"Net2ThenNet3", 2, {false, false, false}, true, 3, ""},
                      FallbackCase{
                          "Net2Nothing", 2, {false, false, true}, false, 0, "--------- Video not ready to display"},
                      // Network 3 is asked without a readiness test; it answers through its result.
                      FallbackCase{"Net3AlwaysAsked", 3, {false, false, false}, false, 3, ""}),
    [](const auto& info) { return std::string(info.param.name); });

class AdControllerTest : public FrameworkFixture {
 protected:
  void SetUp() override {
    FrameworkFixture::SetUp();
    loadStart();
    // With this callback set, reports land in the list instead of being credited as coins.
    ads->RewardSuccessEvent = [this](bool r) { reports.push_back(r); };
  }
  /// Keeps collecting reports after each one consumed the callback.
  void collect() {
    // A report empties the callback, so a test that expects another one must call this first.
    ads->RewardSuccessEvent = [this](bool r) { reports.push_back(r); };
  }
  std::vector<bool> reports;
};

TEST_F(AdControllerTest, OneVideoAtATimeAndOneReport) {
  adapter->ShowNet1RewardVideo();
  // These two calls come while network 1's video is still on screen and must leave no trace in
  // shown.
  adapter->ShowNet2RewardBasedVideo();
  adapter->ShowNet3RewardedVideoAd();
  EXPECT_EQ(shown, std::vector<int>{1});
  fake(1).finish(true);
  EXPECT_EQ(reports, std::vector<bool>{true});
  EXPECT_FALSE(adapter->IsRewardVideoRequested);
}

TEST_F(AdControllerTest, Network2ReportsWhetherRewardedAndLoadsTheNextAtOnce) {
  // Start-up may already have loaded a video, so counting restarts here.
  fake(2).loads = 0;
  adapter->ShowNet2RewardBasedVideo();
  fake(2).finish(true);
  EXPECT_EQ(fake(2).loads, 1);
  collect();
  // Showing a video uses up the fake's readiness and its load() just counts, so the test makes it
  // ready again by hand.
  fake(2).ready = true;
  adapter->ShowNet2RewardBasedVideo();
  fake(2).finish(false);
  EXPECT_EQ(reports, (std::vector<bool>{true, false}));
  EXPECT_EQ(fake(2).loads, 2);
}

TEST_F(AdControllerTest, FailedNetwork2LoadIsRetriedOnceUntilAskedAgain) {
  // Puts the adapter back to the state before a request; with one still outstanding, the request
  // below would be ignored.
  adapter->IsRequestedNet2RewardBasedVideo = false;
  adapter->RequestCount = 0;
  fake(2).loads = 0;
  adapter->RequestNet2RewardBasedVideo();
  fake(2).events.failedToLoad("No fill");
  // The request is the first load and the single retry after a failure the second. The next
  // failure adds none but clears the requested flag, which lets the later request through as load
  // 3.
  EXPECT_EQ(fake(2).loads, 2);
  fake(2).events.failedToLoad("No fill");
  EXPECT_EQ(fake(2).loads, 2);
  EXPECT_FALSE(adapter->IsRequestedNet2RewardBasedVideo);
  ads->RequestRewardVideo();  // the rotation holds network 2
  EXPECT_EQ(fake(2).loads, 3);
}

TEST_F(AdControllerTest, Network3ResultsAndItsFallbackOnFailure) {
  adapter->ShowNet3RewardedVideoAd();
  fake(3).finish(false);  // skipped
  collect();
  adapter->ShowNet3RewardedVideoAd();
  fake(3).finish(true);
  EXPECT_EQ(reports, (std::vector<bool>{false, true}));

  // The callback set here outlasts the failure of network 3 and receives the report of network 1,
  // which becomes the third in the list.
  collect();
  shown.clear();
  adapter->ShowNet3RewardedVideoAd();
  // The failure is sent directly instead of through finish(), so the fake's on-screen state has to
  // be cleared by hand.
  fake(3).showing = false;
  fake(3).result(ads::ShowResult::Failed);
  EXPECT_EQ(shown, (std::vector<int>{3, 1}));  // network 1 stands in, with no report for 3
  EXPECT_EQ(reports.size(), 2u);
  fake(1).finish(true);
  EXPECT_EQ(reports.size(), 3u);
}

TEST_F(AdControllerTest, Network1ShowFailureEndsTheRequest) {
  adapter->ShowNet1RewardVideo();
  fake(1).showing = false;
  // No closed event follows a failed show, so this event alone has to end the request.
  fake(1).events.showFailed("no video available");
  EXPECT_FALSE(adapter->IsRewardVideoRequested);  // later requests are not refused
  EXPECT_TRUE(reports.empty());
}

TEST_F(AdControllerTest, NetworkThatNeverAnswersIsGivenUpWithNothingPaid) {
  adapter->ShowNet3RewardedVideoAd();
  fake(3).showing = false;  // nothing on screen, and no result will come
  // 16 s is longer than the adapter waits for an answer while nothing is on screen; after that a
  // new show must be accepted.
  seconds(16);
  EXPECT_FALSE(adapter->IsRewardVideoRequested);
  EXPECT_TRUE(reports.empty());
  shown.clear();
  adapter->ShowNet1RewardVideo();
  EXPECT_EQ(shown, std::vector<int>{1});
}

}  // namespace
}  // namespace hauler::test
