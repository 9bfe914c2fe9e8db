#pragma once
// The shipped start scene with its framework (ad manager, adapter, banners, reward crediting,
// the coins popup, the welcome gift), headless on the whole engine stack. Tests may swap the
// three ad networks for scripted fakes before the first frame; toasts are collected.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app_services.h"
#include "engine/settings/settings_store.h"
#include "game/ads/ad_controller.h"
#include "game/ads/ad_manager.h"
#include "game/ads/callbacks_controller.h"
#include "game/ads/coins_added_popup.h"
#include "sdk/ads/ad_network.h"
#include "tests/game/level/in_game_scene.h"

namespace hauler::test {

/// A scripted ad network: readiness is set by the test, shows are recorded, and the test
/// sends the events by hand (synchronously, so each step can be looked at).
class FakeNetwork : public ads::RewardedVideoNetwork {
 public:
  FakeNetwork(int code, std::vector<int>& shown) : code_(code), shown_(shown) {}

  int code() const override { return code_; }
  void initialize(const std::string&) override { initialised = true; }
  void setEvents(ads::AdNetworkEvents e) override { events = std::move(e); }
  void load(const std::string&) override { ++loads; }
  bool isReady() const override { return ready; }
  void show(const std::string&, std::function<void(ads::ShowResult)> r) override {
    shown_.push_back(code_);
    result = std::move(r);
    ready = false;
    showing = true;
  }
  bool isShowing() const override { return showing; }

  /// Ends the video on screen the way this network does: events for 1 and 2, a result for 3.
  void finish(bool watched) {
    showing = false;
    if (code_ == 3) {
      if (result) result(watched ? ads::ShowResult::Finished : ads::ShowResult::Skipped);
      return;
    }
    if (events.opening) events.opening();
    if (watched && events.rewarded) events.rewarded(1, "coins");
    if (events.closed) events.closed();
  }

  bool ready = true;
  bool showing = false;
  bool initialised = false;
  int loads = 0;
  ads::AdNetworkEvents events;
  std::function<void(ads::ShowResult)> result;

 private:
  int code_;
  std::vector<int>& shown_;
};

class FrameworkFixture : public InGameSceneFixture {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(setUpEngine(EngineSetup{}, error)) << error;
    store = engine->get<SettingsStore>();
    engine->get<AppServices>()->setToastHandler([this](const std::string& t) { toasts.push_back(t); });
  }

  /// Loads the start scene. With `fakes`, the adapter gets FakeNetworks; `testing` skips the
  /// start-up road as testing mode does. Runs the first frame.
  void loadStart(bool fakes = true, bool testing = false) {
    engine->scenes().loadSceneNow("Start");
    ads = AdManager::instance.get();
    adapter = AdController::instance.get();
    ASSERT_TRUE(ads && adapter && CallbacksController::instance && CoinsAddedPopUp::instance);
    ads->SkipStartUp = testing;
    if (fakes) {
      std::array<std::unique_ptr<ads::RewardedVideoNetwork>, 3> n;
      for (int code = 1; code <= 3; ++code) {
        auto f = std::make_unique<FakeNetwork>(code, shown);
        net[static_cast<std::size_t>(code - 1)] = f.get();
        n[static_cast<std::size_t>(code - 1)] = std::move(f);
      }
      adapter->useNetworks(std::move(n));
    }
    frames(1);
  }

  FakeNetwork& fake(int code) { return *net[static_cast<std::size_t>(code - 1)]; }
  /// The fake whose video is on screen, or null.
  FakeNetwork* showing() {
    for (auto* f : net)
      if (f && f->showing) return f;
    return nullptr;
  }
  int coins() const { return store->getInt("totalCoins", 0); }
  bool popupOpen() const { return CoinsAddedPopUp::instance->gameObject()->activeSelf(); }

  SettingsStore* store = nullptr;
  AdManager* ads = nullptr;
  AdController* adapter = nullptr;
  std::array<FakeNetwork*, 3> net{};
  std::vector<int> shown;
  std::vector<std::string> toasts;
};

}  // namespace hauler::test
