// The analytics collector the settings name: the game's own road from the settings key to
// events posted on a real server, and an address that may not be posted to.
#include "game/app/outside_services.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/app/app_services.h"
#include "engine/app/engine_setup.h"
#include "engine/core/log.h"
#include "engine/settings/settings_store.h"
#include "sdk/analytics/analytics_standin.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/hostile_server.h"
#include "tests/support/temp_dir.h"

namespace hauler::test {
namespace {

class OutsideServicesTest : public EngineFixture {
 protected:
  /// The engine's layers and the outside services, with `collectorUrl` stored first.
  AnalyticsStandIn& launch(const std::string& collectorUrl) {
    std::string error;
    EXPECT_TRUE(addEngineLayers(*engine, EngineSetup{}, error)) << error;
    // Replaces the network check with a fixed yes, so the result does not hang on the machine's
    // own connection.
    engine->get<AppServices>()->setNetworkProbe([] { return true; });
    // Must be stored before addOutsideServices: the second test stops listening once launch
    // returns, so the address has to be read and judged within launch.
    engine->get<SettingsStore>()->setString(kAnalyticsCollectorKey, collectorUrl);
    addOutsideServices(*engine, data.path());
    auto* events = engine->get<AnalyticsStandIn>();
    events->setCollectionEnabled(true);
    return *events;
  }
  // Runs frames until posting ends, at least one and for at most ten seconds of real time. A
  // timeout is not reported here; the caller's checks on the results show it.
  void postAndWait(AnalyticsStandIn& events) {
    events.flush();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
      engine->frame(1.0 / 60.0);
      // About 16.7 ms, the same as the frame step, so engine time and real time advance roughly
      // together while the server answers.
      std::this_thread::sleep_for(std::chrono::microseconds(1000000 / 60));
    } while (events.posting() && std::chrono::steady_clock::now() < end);
  }

  TempDir data;
};

TEST_F(OutsideServicesTest, TheStoredCollectorGetsTheEvents) {
  // Declared before the server, whose handler holds a reference to it, so it is destroyed after
  // the server. It is atomic so that the handler can count from another thread.
  std::atomic<int> posted{0};
  HostileServer server([&](HostileServer& s, int fd, const std::string& request) {
    // The space after /collect makes the path exact, and the quotes in the body keep a longer name
    // such as Levelstart_40 from matching. Any request gets the 204, so a wrong one shows up as a
    // count of 0.
    if (request.starts_with("POST /collect ") && s.readBody(fd, request).find("\"Levelstart_4\"") != std::string::npos)
      ++posted;
    HostileServer::send(fd, HostileServer::response("204 No Content", "", ""));
  });
  AnalyticsStandIn& events = launch(server.url("/collect"));
  events.logEvent("Levelstart_4");
  postAndWait(events);
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(events.unsent(), 0u);
}

TEST_F(OutsideServicesTest, AnAddressThatIsNoWebLinkIsNotPostedTo) {
  std::vector<std::string> warnings;
  // Keeps only warnings that name the settings key, so other startup warnings do not disturb the
  // count of one below.
  const int listener = Log::get().addListener([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Warning && line.find(kAnalyticsCollectorKey) != std::string_view::npos)
      warnings.emplace_back(line);
  });
  AnalyticsStandIn& events = launch("file:///tmp/events");
  Log::get().removeListener(listener);
  events.logEvent("Levelstart_4");
  events.flush();
  // Checked straight after flush with no frame in between, so a post that had been started would
  // still be likely to show.
  EXPECT_FALSE(events.posting());
  EXPECT_EQ(events.unsent(), 0u) << "no collector: the events are in the file only";
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("not an http or https address"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace hauler::test
