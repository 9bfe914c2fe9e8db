#pragma once
// The start-up framework's configuration part in a headless engine with the real network
// layer: an ad manager, the configuration reader and the web-view bridge, pointed at a server of the test's
// choosing, stepped at 60 frames a second in real time so that downloads really happen.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/app/app_services.h"
#include "engine/app/engine_setup.h"
#include "engine/core/log.h"
#include "engine/net/http_client.h"
#include "engine/settings/settings_store.h"
#include "game/ads/ad_manager.h"
#include "game/config/lc_more_games.h"
#include "game/config/xml_reader.h"
#include "game/engagement/web_view_controller.h"
#include "sdk/bridge/bridge_standin.h"
#include "tests/support/engine_fixture.h"

namespace hauler::test {

class ConfigFixture : public EngineFixture {
 protected:
  ConfigFixture() {
    listener_ = Log::get().addListener(
        [this](LogLevel level, std::string_view line) { logLines.emplace_back(level, std::string(line)); });
  }
  ~ConfigFixture() override { Log::get().removeListener(listener_); }

  /// Adds the engine's layers with the configuration server at `serverUrl`.
  void addLayers(const std::string& serverUrl, bool reachable = true) {
    EngineSetup setup;
    setup.configServerUrl = serverUrl;
    std::string error;
    ASSERT_TRUE(addEngineLayers(*engine, setup, error)) << error;
    engine->get<AppServices>()->setNetworkProbe([reachable] { return reachable; });
    bridge = &engine->addSubsystem<BridgeStandIn>(*engine, "Try Hauler");
  }

  /// The framework object: the ad manager, then the reader (which starts at the next frame).
  void addFramework(bool withTiles = false) {
    GameObject& fw = engine->createObject("Framework");
    engine->markPersistent(fw);  // as in the start scene: it outlives the menu's load
    ads = &fw.addComponent<AdManager>();
    // Only the configuration's part of the start-up: no welcome gift, no timed menu load.
    ads->SkipStartUp = true;
    reader = &fw.addComponent<XMLReader>();
    web = &fw.addComponent<WebViewController>();
    if (withTiles) {
      GameObject& tileRoot = engine->createObject("LCMoreGames", &fw);
      tiles = &tileRoot.addComponent<LCMoreGames>();
    }
  }

  /// Runs frames at 60 a second in real time until nothing is downloading (checked over a
  /// few frames, as one download can start the next), at most `limit` seconds.
  void settle(double limit = 10) {
    auto* http = engine->get<HttpClient>();
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    int quiet = 0;
    while (quiet < 10 && std::chrono::steady_clock::now() < end) {
      engine->frame(1.0 / 60.0);
      quiet = http->activeTransfers() == 0 ? quiet + 1 : 0;
      std::this_thread::sleep_for(std::chrono::microseconds(1000000 / 60));
    }
  }

  int countLines(std::string_view text, LogLevel level) const {
    int n = 0;
    for (auto& [l, line] : logLines) n += l == level && line == text;
    return n;
  }
  bool logged(std::string_view part) const {
    for (auto& [l, line] : logLines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  std::vector<std::pair<LogLevel, std::string>> logLines;
  AdManager* ads = nullptr;
  XMLReader* reader = nullptr;
  BridgeStandIn* bridge = nullptr;
  WebViewController* web = nullptr;
  LCMoreGames* tiles = nullptr;

 private:
  int listener_ = 0;
};

}  // namespace hauler::test
