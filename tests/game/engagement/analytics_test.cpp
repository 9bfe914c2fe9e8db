// Analytics events as the events file holds them, its rotation, and the batches for a
// collector that can fail.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "tests/game/engagement/engagement_fixture.h"

namespace hauler::test {
namespace {

class AnalyticsTest : public EngagementFixture {
 protected:
  void SetUp() override { run(0.5); }  // the dependency check has answered: collection is on
};

// Three levels with three events each plus the two popup answers make the eleven names. The
// comparison covers the whole list, so it also shows that buttonClick puts no entry of its own in
// the file.
TEST_F(AnalyticsTest, LevelEventsCarryTheLevelNumberInTheirNames) {
  for (int level : {1, 9, 15}) {
    analytics->Levelstart(level);
    analytics->Levelcomplete(level);
    analytics->Levelfail(level);
  }
  analytics->RatePopup(true);
  analytics->RatePopup(false);
  analytics->buttonClick("Play");
  EXPECT_EQ(eventNames(),
            (std::vector<std::string>{"Levelstart_1", "LevelCompleted_1", "LevelFailed_1", "Levelstart_9",
                                      "LevelCompleted_9", "LevelFailed_9", "Levelstart_15", "LevelCompleted_15",
                                      "LevelFailed_15", "RatePopupClicked", "RatePopupClosed"}));
  std::ifstream in(events->eventsFile());
  std::string line;
  std::getline(in, line);
  const auto first = nlohmann::json::parse(line);
  EXPECT_EQ(first.at("level"), 1);
  EXPECT_EQ(first.at("session"), events->session());
  EXPECT_TRUE(first.at("time").get<std::string>().ends_with("Z"));
}

/// A collector that keeps each post's events and answers when the test says.
class HeldCollector : public EventCollector {
 public:
  // Holds a reference, so the test's vector has to be declared before the collector is handed over
  // and must outlive every post.
  explicit HeldCollector(std::vector<std::pair<std::string, Done>>& posts) : posts_(posts) {}
  // Storing done without calling it leaves the post running until the test answers true or false
  // through the stored pair.
  void post(std::string body, Done done) override { posts_.emplace_back(std::move(body), std::move(done)); }

 private:
  std::vector<std::pair<std::string, Done>>& posts_;
};

// Each event ends with a newline in the body, so counting newlines counts events.
int lineCount(const std::string& body) { return static_cast<int>(std::count(body.begin(), body.end(), '\n')); }

TEST_F(AnalyticsTest, EventsLoggedBeforeCollectionIsOnWaitAndAreWrittenInOrder) {
  // Writes to its own file, apart from the fixture's events, so the first two lines read below can
  // only be its own.
  AnalyticsStandIn early(*engine, data.path() / "early.jsonl");
  early.logEvent("Levelstart_1");
  early.logEvent("LevelCompleted_1");
  EXPECT_FALSE(std::filesystem::exists(early.eventsFile()));
  early.checkDependencies([&](DependencyStatus) { early.setCollectionEnabled(true); });
  run(0.5);
  // early was built here and not through addSubsystem, so the test gives it its frame by hand once
  // the run has moved time past the dependency answer.
  early.beginFrame();
  std::ifstream in(early.eventsFile());
  std::string a, b;
  std::getline(in, a);
  std::getline(in, b);
  EXPECT_EQ(nlohmann::json::parse(a).at("name"), "Levelstart_1");
  EXPECT_EQ(nlohmann::json::parse(b).at("name"), "LevelCompleted_1");
}

TEST_F(AnalyticsTest, TheFileRotatesBeforeItWouldPassItsLimit) {
  AnalyticsStandIn small(*engine, data.path() / "small.jsonl", 400);
  small.setCollectionEnabled(true);
  for (int i = 1; i <= 10; ++i) small.logEvent("Levelstart_" + std::to_string(i));
  const auto rotated = data.path() / "small.jsonl.1";
  // Must stop the test on failure, because file_size throws for a missing file. The ten events
  // together have to outgrow 400 bytes for a rotated file to exist.
  ASSERT_TRUE(std::filesystem::exists(rotated));
  EXPECT_LE(std::filesystem::file_size(small.eventsFile()), 400u);
  EXPECT_LE(std::filesystem::file_size(rotated), 400u);
}

TEST_F(AnalyticsTest, BatchesGoOneAtATimeAndAFailedPostIsSentAgain) {
  std::vector<std::pair<std::string, EventCollector::Done>> posts;
  events->setCollector(std::make_unique<HeldCollector>(posts));
  for (int i = 1; i <= 3; ++i) analytics->Levelstart(i);
  // Goes just past the posting interval, so the first batch leaves by the timer and not by a
  // flush.
  run(AnalyticsStandIn::kPostInterval + 0.1);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(lineCount(posts[0].first), 3);
  analytics->Levelcomplete(3);
  events->flush();
  EXPECT_EQ(posts.size(), 1u) << "no second post while one runs";
  // A failed batch counts as unsent again: its three events plus the Levelcomplete logged
  // meanwhile make four.
  posts[0].second(false);  // the network went away mid-post
  EXPECT_EQ(events->unsent(), 4u);
  events->flush();
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(lineCount(posts[1].first), 4) << "the failed batch goes again, with what came since";
  posts[1].second(true);
  EXPECT_EQ(events->unsent(), 0u);
  EXPECT_EQ(eventNames().size(), 4u) << "the file holds every event either way";
}

// Five events more than the limit are logged and the count stays at the limit, so five are given
// up. The flush then takes one batch of kBatchSize, and those events leave the unsent count once
// the post succeeds.
TEST_F(AnalyticsTest, EventsWaitingForTheCollectorAreBounded) {
  std::vector<std::pair<std::string, EventCollector::Done>> posts;
  events->setCollector(std::make_unique<HeldCollector>(posts));
  for (std::size_t i = 0; i < AnalyticsStandIn::kMaxUnsent + 5; ++i) analytics->Levelstart(1);
  EXPECT_EQ(events->unsent(), AnalyticsStandIn::kMaxUnsent);
  events->flush();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(lineCount(posts[0].first), static_cast<int>(AnalyticsStandIn::kBatchSize));
  posts[0].second(true);
  EXPECT_EQ(events->unsent(), AnalyticsStandIn::kMaxUnsent - AnalyticsStandIn::kBatchSize);
}

}  // namespace
}  // namespace hauler::test
