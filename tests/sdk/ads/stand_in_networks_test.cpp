// The ad network stand-ins as the game sees them: answers come later on the main loop, never
// inside the call; each network sends its own events in its own order; fill rate, latency,
// video length and the failure modes come from the settings; bad settings are refused with
// a message naming what is wrong. Frames run at the game's rate, 1/60 s.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "sdk/ads/network_behaviour.h"
#include "sdk/ads/stand_in_network.h"
#include "sdk/ads/video_overlay.h"
#include "tests/game/level/in_game_scene.h"
#include "tests/support/temp_dir.h"

namespace hauler::test {
namespace {

class StandInNetworksTest : public InGameSceneFixture {
 protected:
  // A fatal failure here keeps GoogleTest from running the test body, so the tests can rely on a
  // working engine.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(setUpEngine(EngineSetup{}, error)) << error;
  }
  // Returns a reference into the engine's own settings, so assigning to a field changes them in
  // place. The tests do this before they make the network.
  ads::NetworkBehaviour& behaviour(int code) { return ads::AdNetworkSettings::of(*engine).of(code); }

  /// A stand-in whose events are written into `events` by name.
  std::unique_ptr<ads::RewardedVideoNetwork> make(int code) {
    // The callbacks hold the fixture's pointer, so the network must not outlive the fixture; the
    // tests keep it in a local variable.
    auto n = ads::makeStandInNetwork(*engine, code);
    ads::AdNetworkEvents e;
    e.loaded = [this] { events.push_back("loaded"); };
    e.failedToLoad = [this](const std::string&) { events.push_back("failedToLoad"); };
    e.availabilityChanged = [this](bool a) { events.push_back(a ? "available" : "unavailable"); };
    e.opening = [this] { events.push_back("opening"); };
    e.started = [this] { events.push_back("started"); };
    e.rewarded = [this](double, const std::string&) { events.push_back("rewarded"); };
    e.ended = [this] { events.push_back("ended"); };
    e.closed = [this] { events.push_back("closed"); };
    e.showFailed = [this](const std::string&) { events.push_back("showFailed"); };
    n->setEvents(std::move(e));
    return n;
  }
  static ads::VideoOverlay* overlayOf(ads::RewardedVideoNetwork& n) {
    return static_cast<ads::StandInNetwork&>(n).overlay();
  }
  // Shared by all networks a test makes, with nothing to tell which one sent an event.
  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(StandInNetworksTest, Network2LoadsAfterItsLatencyAndPlaysItsEventsInOrder) {
  auto n = make(2);
  n->initialize("app");
  n->load("unit");
  EXPECT_TRUE(events.empty());  // never inside the call
  // At 60 frames a second this is 27 frames, and the 0.1 s below adds 6. The load must therefore
  // finish after 0.45 s and by 0.55 s.
  seconds(0.45);
  EXPECT_FALSE(n->isReady());
  seconds(0.1);
  EXPECT_EQ(events, Events{"loaded"});
  ASSERT_TRUE(n->isReady());

  n->show("", nullptr);
  EXPECT_EQ(events, Events{"loaded"});
  frames(2);
  EXPECT_TRUE(n->isShowing());
  EXPECT_EQ(engine->time().timeScale(), 0.0f);  // the game stands still under the video
  // The video has to run on unscaled time: the time scale is 0, yet these 306 frames bring it to
  // its end.
  seconds(5.1);
  EXPECT_EQ(events, (Events{"loaded", "opening", "started", "rewarded", "closed"}));
  EXPECT_FALSE(n->isShowing());
  EXPECT_EQ(engine->time().timeScale(), 1.0f);
}

TEST_F(StandInNetworksTest, ClosedEarlyThereIsNoRewardEvent) {
  auto n = make(1);
  n->initialize("key");
  // Network 1 needs no load() call; initialize() alone starts its first load.
  seconds(0.6);
  ASSERT_EQ(events, Events{"available"});
  n->show("", nullptr);
  seconds(1);
  ASSERT_NE(overlayOf(*n), nullptr);
  overlayOf(*n)->closeEarly();
  frames(2);
  // The video stops being available before it opens, and an early close still sends "ended" ahead
  // of "closed", only without "rewarded".
  EXPECT_EQ(events, (Events{"available", "unavailable", "opening", "started", "ended", "closed"}));
  seconds(0.6);  // network 1 loads its next video by itself
  EXPECT_TRUE(n->isReady());
}

TEST_F(StandInNetworksTest, Network3AnswersOnceWithItsResult) {
  auto n = make(3);
  n->initialize("game");
  std::vector<ads::ShowResult> results;
  // Shown right after initialize(), with no load() and no wait; the result still comes later,
  // through the callback.
  n->show("rewardedVideo", [&](ads::ShowResult r) { results.push_back(r); });
  EXPECT_TRUE(results.empty());
  seconds(5.1);
  EXPECT_EQ(results, std::vector<ads::ShowResult>{ads::ShowResult::Finished});
  // Appends to the same list, so back() below reads the answer to this second show.
  n->show("rewardedVideo", [&](ads::ShowResult r) { results.push_back(r); });
  frames(2);
  overlayOf(*n)->closeEarly();
  frames(2);
  EXPECT_EQ(results.back(), ads::ShowResult::Skipped);
  EXPECT_TRUE(events.empty());  // network 3 sends no events, only results
}

// Exactly two fills in four loads can be asserted because the rate is spread over the requests and
// not drawn at random.
TEST_F(StandInNetworksTest, FillRateSpreadsFillsEvenly) {
  behaviour(2).fillRate = 0.5;
  auto n = make(2);
  n->initialize("app");
  for (int i = 0; i < 4; ++i) {
    n->load("unit");
    seconds(0.6);
    // A filled video is played to its end before the next load(), while an unfilled try goes
    // straight on to it.
    if (n->isReady()) {
      n->show("", nullptr);
      seconds(5.2);
    }
  }
  const auto count = [&](const char* e) { return std::count(events.begin(), events.end(), e); };
  EXPECT_EQ(count("loaded"), 2);
  EXPECT_EQ(count("failedToLoad"), 2);
}

TEST_F(StandInNetworksTest, FailureModes) {
  behaviour(2).failure = ads::Failure::NeverLoads;
  behaviour(1).failure = ads::Failure::FailsToShow;
  behaviour(3).failure = ads::Failure::ClosesAtOnce;
  auto n2 = make(2);
  n2->initialize("app");
  n2->load("unit");
  // Far beyond the usual wait of about half a second. A network that never loads does not report a
  // failed load either, so the list stays empty. This is checked before network 1 is made, since
  // that one writes to the same list.
  seconds(3);
  EXPECT_FALSE(n2->isReady());
  EXPECT_TRUE(events.empty());

  auto n1 = make(1);
  n1->initialize("key");
  seconds(0.6);
  n1->show("", nullptr);
  frames(2);
  // Only the last event is compared, because network 1 has already reported its availability by
  // then.
  EXPECT_EQ(events.back(), "showFailed");

  auto n3 = make(3);
  n3->initialize("game");
  std::vector<ads::ShowResult> results;
  n3->show("rewardedVideo", [&](ads::ShowResult r) { results.push_back(r); });
  frames(2);
  // The answer is there after two frames instead of a whole video, and it counts as skipped.
  EXPECT_EQ(results, std::vector<ads::ShowResult>{ads::ShowResult::Skipped});
  EXPECT_FALSE(n3->isShowing());
}

TEST(AdNetworkSettingsTest, OptionsChangeSingleValuesAndBadOnesChangeNothing) {
  ads::AdNetworkSettings s;
  std::string error;
  // Items are separated by commas, each a network number, a colon and key=value. Network 1 appears
  // twice, and both of its values are kept.
  ASSERT_TRUE(s.applyOption("2:fill=0.25,3:failure=fails-to-show,1:video=3,1:load=2", error)) << error;
  EXPECT_EQ(s.of(2).fillRate, 0.25);
  EXPECT_EQ(s.of(3).failure, ads::Failure::FailsToShow);
  EXPECT_EQ(s.of(1).videoSeconds, 3);
  EXPECT_EQ(s.of(1).loadSeconds, 2);
  // In turn: a network that does not exist, a rate above 1, an unknown key, an unknown failure
  // name, a missing colon and a negative length.
  for (const char* bad : {"4:fill=1", "2:fill=2", "2:colour=red", "1:failure=sometimes", "2fill=1", "1:video=-1"}) {
    error.clear();
    // A valid item goes in front of the bad one. Were items applied as they are read, the rate of
    // network 2 would become 1; it must still be 0.25, so the string is taken whole or not at all.
    // The message has to quote the bad item as written.
    EXPECT_FALSE(s.applyOption(std::string("2:fill=1,") + bad, error)) << bad;
    EXPECT_NE(error.find(bad), std::string::npos) << error;
    EXPECT_EQ(s.of(2).fillRate, 0.25) << "nothing changed by " << bad;
  }
}

TEST(AdNetworkSettingsTest, SettingsFileAndItsErrors) {
  TempDir dir;
  const auto write = [&](const char* text) {
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before its path is returned. Each call replaces the previous content.
    std::ofstream(dir.path() / "ads.json") << text;
    return dir.path() / "ads.json";
  };
  ads::AdNetworkSettings s;
  std::string error;
  ASSERT_TRUE(s.readFile(write(R"({"networks": {"3": {"videoSeconds": 2, "failure": "never-loads"}}})"), error))
      << error;
  EXPECT_EQ(s.of(3).videoSeconds, 2);
  EXPECT_EQ(s.of(3).failure, ads::Failure::NeverLoads);
  EXPECT_EQ(s.of(1).fillRate, 1.0);  // left out, kept
  EXPECT_FALSE(s.readFile(write(R"({"networks": {"5": {}}})"), error));
  EXPECT_NE(error.find("unknown network '5'"), std::string::npos) << error;
  EXPECT_FALSE(s.readFile(write("{not json"), error));
  EXPECT_NE(error.find("ads.json"), std::string::npos) << error;
  // Still the value from the first file: neither refused file has reset what was read before.
  EXPECT_EQ(s.of(3).videoSeconds, 2);
}

}  // namespace
}  // namespace hauler::test
