// The analytics events posted to a collector on a real server the test runs: every event
// reaches it exactly once among the posts it took, whatever the server did before, and
// a server that is down, slow or broken costs no event.
#include "sdk/analytics/http_collector.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "engine/app/app_services.h"
#include "engine/core/engine.h"
#include "sdk/analytics/analytics_standin.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/hostile_server.h"
#include "tests/support/http_test_limits.h"
#include "tests/support/temp_dir.h"

namespace hauler::test {
namespace {

HttpLimits shortLimits() { return shortHttpLimits(HttpLimits::post(), 3000); }

using Clock = std::chrono::steady_clock;

/// How the collector treats a post.
enum class Mood { Takes, Fails500, Stalls, TakesThenHangsUp };

/// A collector on the loopback interface: it keeps the event numbers of every post it
/// received, and of those it answered with 200.
class Collector {
 public:
  explicit Collector(int port = 0)
      : server_([this](HostileServer& s, int fd, const std::string& request) { answer(s, fd, request); }, port) {}

  std::string url() const { return server_.url("/collect"); }
  void setMood(Mood m) { mood_ = m; }
  std::vector<long> taken() const {
    std::lock_guard lock(mutex_);
    return taken_;
  }
  /// "session/seq" of each event taken, in the order taken.
  std::vector<std::string> takenIds() const {
    std::lock_guard lock(mutex_);
    return takenIds_;
  }
  std::set<long> received() const {
    std::lock_guard lock(mutex_);
    return received_;
  }
  int posts() const { return server_.connections(); }

 private:
  void answer(HostileServer& s, int fd, const std::string& request) {
    std::vector<long> seqs;
    std::vector<std::string> ids;
    std::istringstream lines(s.readBody(fd, request));
    for (std::string line; std::getline(lines, line);) {
      const auto j = nlohmann::json::parse(line);
      seqs.push_back(j.at("seq"));
      ids.push_back(j.at("session").get<std::string>() + "/" + std::to_string(seqs.back()));
    }
    const Mood mood = mood_;
    {
      std::lock_guard lock(mutex_);
      received_.insert(seqs.begin(), seqs.end());
      if (mood == Mood::Takes) {
        taken_.insert(taken_.end(), seqs.begin(), seqs.end());
        takenIds_.insert(takenIds_.end(), ids.begin(), ids.end());
      }
    }
    switch (mood) {
      case Mood::Takes:
        HostileServer::send(fd, HostileServer::response("200 OK", "", "{}"));
        break;
      case Mood::Fails500:
        HostileServer::send(fd, HostileServer::response("500 Internal Server Error", "", "down"));
        break;
      case Mood::Stalls:
        s.pause(fd, 20);
        break;
      case Mood::TakesThenHangsUp:
        break;  // stored, but the game never hears so
    }
  }

  mutable std::mutex mutex_;
  std::vector<long> taken_;
  std::vector<std::string> takenIds_;
  std::set<long> received_;
  std::atomic<Mood> mood_{Mood::Takes};
  HostileServer server_;
};

class HttpCollectorTest : public EngineFixture {
 protected:
  HttpCollectorTest() {
    app = &engine->addSubsystem<AppServices>();
    app->setNetworkProbe([this] { return online; });
    engine->addSubsystem<HttpClient>();
    events = &engine->addSubsystem<AnalyticsStandIn>(*engine, data.path() / "events.jsonl");
    events->setCollectionEnabled(true);
  }
  void postTo(const std::string& url) {
    events->setCollector(std::make_unique<HttpCollector>(*engine, url, shortLimits()));
  }
  void log(int n) {
    for (int i = 0; i < n; ++i) events->logEvent("Levelstart_" + std::to_string(logged++ % 15 + 1));
  }
  /// Posts what waits now and runs frames at 60 a second in real time until the post has
  /// been answered (at most 6 s).
  void flushAndWait() {
    events->flush();
    const auto end = Clock::now() + std::chrono::seconds(6);
    do {
      engine->frame(1.0 / 60.0);
      std::this_thread::sleep_for(std::chrono::microseconds(1000000 / 60));
    } while (events->posting() && Clock::now() < end);
    ASSERT_FALSE(events->posting()) << "every post is answered in time";
  }
  /// Every event so far, numbers 0 to n-1, was taken by the collector exactly once.
  void expectEachTakenOnce(const Collector& c) const {
    std::vector<long> taken = c.taken();
    std::sort(taken.begin(), taken.end());
    std::vector<long> all;
    for (long i = 0; i < logged; ++i) all.push_back(i);
    EXPECT_EQ(taken, all);
  }

  TempDir data;
  AppServices* app = nullptr;
  AnalyticsStandIn* events = nullptr;
  bool online = true;
  long logged = 0;
};

TEST_F(HttpCollectorTest, EveryEventArrivesOnceInOrderInBoundedBatches) {
  Collector collector;
  postTo(collector.url());
  log(120);
  for (int batch = 0; batch < 3; ++batch) flushAndWait();
  std::vector<long> all;
  for (long i = 0; i < 120; ++i) all.push_back(i);
  EXPECT_EQ(collector.taken(), all);
  EXPECT_EQ(collector.posts(), 3) << "batches of " << AnalyticsStandIn::kBatchSize;
  EXPECT_EQ(events->unsent(), 0u);
}

TEST_F(HttpCollectorTest, ABatchNotTakenIsSentAgainAndNothingIsTakenTwice) {
  struct Case {
    const char* name;
    Mood mood;
  };
  for (const Case& c : {Case{"answers 500", Mood::Fails500}, Case{"is slow to answer", Mood::Stalls},
                        Case{"stores the batch, then hangs up", Mood::TakesThenHangsUp}}) {
    SCOPED_TRACE(c.name);
    Collector collector;
    postTo(collector.url());
    const long before = logged;
    log(30);
    collector.setMood(c.mood);
    flushAndWait();
    EXPECT_EQ(events->unsent(), 30u) << "the batch stays for the next try";
    log(5);
    collector.setMood(Mood::Takes);
    flushAndWait();
    EXPECT_EQ(events->unsent(), 0u);
    std::vector<long> taken = collector.taken(), expected;
    for (long i = before; i < logged; ++i) expected.push_back(i);
    EXPECT_EQ(taken, expected) << "once each, in order, what came since included";
  }
}

TEST_F(HttpCollectorTest, AServerThatIsDownOrNoNetworkCostsNoEvent) {
  const int port = freeLoopbackPort();
  postTo("http://127.0.0.1:" + std::to_string(port) + "/collect");
  log(10);
  flushAndWait();  // connection refused
  EXPECT_EQ(events->unsent(), 10u);
  Collector collector(port);
  online = false;
  log(2);
  flushAndWait();
  EXPECT_EQ(collector.posts(), 0) << "no post without a network";
  EXPECT_EQ(events->unsent(), 12u);
  online = true;
  flushAndWait();
  EXPECT_EQ(events->unsent(), 0u);
  expectEachTakenOnce(collector);
}

TEST_F(HttpCollectorTest, EventsNotTakenWhenTheGameEndsGoWithTheNextLaunch) {
  Collector collector;
  const auto file = data.path() / "launches.jsonl";
  std::vector<std::string> written;
  // One launch over the same data folder: `events` logged, then one post answered in `mood`.
  auto launch = [&](int events, Mood mood) {
    AnalyticsStandIn run(*engine, file);
    run.setCollectionEnabled(true);
    run.setCollector(std::make_unique<HttpCollector>(*engine, collector.url(), shortLimits()));
    for (int i = 0; i < events; ++i) {
      run.logEvent("LevelCompleted_2");
      written.push_back(run.session() + "/" + std::to_string(i));
    }
    collector.setMood(mood);
    run.flush();
    const auto end = Clock::now() + std::chrono::seconds(6);
    while (run.posting() && Clock::now() < end) {
      engine->frame(1.0 / 60.0);
      run.beginFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(1000000 / 60));
    }
    ASSERT_FALSE(run.posting());
  };
  launch(3, Mood::Takes);
  launch(4, Mood::Fails500);  // the game ends with these four waiting
  const std::size_t takenBefore = collector.takenIds().size();
  launch(2, Mood::Takes);
  EXPECT_EQ(collector.takenIds().size() - takenBefore, 6u) << "the four of the last launch come along";
  launch(1, Mood::Takes);
  EXPECT_EQ(collector.takenIds(), written) << "every event once, in the order written";
}

}  // namespace
}  // namespace hauler::test
