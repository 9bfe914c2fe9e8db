/*
 * Builds a running engine for each test, with the network, the URL launcher and toasts replaced by
 * callbacks that read or fill plain fixture fields. Both the constructor and relaunch() go through
 * launch(), which adds the subsystems first and the components of the Framework object after them.
 * The data folder outlives the engine, so what one run saved there is what the next one reads.
 * Pointers taken before relaunch() belong to the destroyed engine, which is why launch() assigns
 * its fields again and tests build their pages anew.
 */
#pragma once
// A headless engine with the framework's outside services stood in for, an ad manager and
// reward crediting, and helpers to build the engagement pages the way the start scene does.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/app/app_services.h"
#include "engine/settings/settings_store.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/text.h"
#include "game/ads/ad_manager.h"
#include "game/ads/callbacks_controller.h"
#include "game/core/game_enum.h"
#include "game/services/analytics_manager.h"
#include "game/services/play_services_controller.h"
#include "sdk/analytics/analytics_standin.h"
#include "sdk/bridge/bridge_standin.h"
#include "sdk/services/game_services_standin.h"
#include "sdk/social/social_standin.h"
#include "tests/support/temp_dir.h"
#include "tests/engine/ui/ui_fixture.h"

namespace hauler::test {

class FrameworkFixture : public UiFixture {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  // Runs in the constructor body, when data and online are already initialised, as launch() needs
  // both. Derived fixtures can therefore build pages in their own member initialisers.
  FrameworkFixture() { launch(); }

  /// Ends the run and starts the app again over the same data folder.
  void relaunch() {
    // The store goes away with the engine and the new one reads settings.db afresh, so the
    // settings are written out first.
    store->commit();
    engine.reset();
    // The registry is process-wide, so it is reset between the two engines, before launch()
    // publishes the new ad manager and callbacks controller.
    InstanceRegistry::get().resetAll();
    engine = std::make_unique<Engine>();
    // These inherited fields still point into the old engine. They are set here and not in
    // launch(), because on the first start the base fixture has already filled them.
    input = &engine->addSubsystem<InputSystem>();
    ui = &engine->addSubsystem<UiSystem>(*engine);
    ui->setScreenSize(1280, 720);
    canvasObject = &engine->createObject("Canvas");
    canvas = &canvasObject->addComponent<Canvas>();
    launch();
  }

  void launch() {
    engine->addSubsystem<TweenSystem>(*engine);
    app = &engine->addSubsystem<AppServices>();
    // The lambda reads the field at each call, so a test that changes online affects the next
    // probe at once.
    app->setNetworkProbe([this] { return online; });
    app->setUrlLauncher([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    app->setToastHandler([this](const std::string& text) { toasts.push_back(text); });
    store = &engine->addSubsystem<SettingsStore>(data.path() / "settings.db");
    addServices();
    framework = &engine->createObject("Framework");
    ads = &framework->addComponent<AdManager>();
    // Published before the remaining Framework components are added, so that one looking for the
    // ad manager can find it.
    AdManager::instance.publish(*ads);
    CallbacksController::instance.publish(framework->addComponent<CallbacksController>());
    analytics = &framework->addComponent<AnalyticsManager>();
    play = &framework->addComponent<PlayServicesController>();
  }

  void addServices() {
    services = &engine->addSubsystem<GameServicesStandIn>(*engine, data.path() / "game_services.json");
    events = &engine->addSubsystem<AnalyticsStandIn>(*engine, data.path() / "analytics" / "events.jsonl");
    social = &engine->addSubsystem<SocialStandIn>(*engine);
    bridge = &engine->addSubsystem<BridgeStandIn>(*engine, "https://hauler.example.com/get");
  }

  // Advances in steps of a sixtieth of a second, so run(0.5) is about 30 frames.
  void run(double s) { seconds(s, kFrame); }
  int coins() const { return store->getInt(GameEnum::totalCoins); }
  /// Event names in the events file, in order.
  std::vector<std::string> eventNames() const {
    std::vector<std::string> names;
    std::ifstream in(events->eventsFile());
    // One JSON object per line. A line that does not parse or has no "name" throws and fails the
    // test, while a file that does not exist yet gives an empty list.
    for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line).at("name"));
    return names;
  }

  GameObject& child(const std::string& name, GameObject& parent, bool active = true) {
    GameObject& o = element(name, &parent, {0.5f, 0.5f}, {100, 60});
    o.setActive(active);
    return o;
  }
  Text& textOn(GameObject& o, const std::string& text) {
    auto& t = o.addComponent<Text>();
    t.setText(text);
    return t;
  }

  TempDir data;
  bool online = true;
  std::vector<std::string> opened;
  std::vector<std::string> toasts;
  AppServices* app = nullptr;
  SettingsStore* store = nullptr;
  GameServicesStandIn* services = nullptr;
  AnalyticsStandIn* events = nullptr;
  SocialStandIn* social = nullptr;
  BridgeStandIn* bridge = nullptr;
  GameObject* framework = nullptr;
  AdManager* ads = nullptr;
  AnalyticsManager* analytics = nullptr;
  PlayServicesController* play = nullptr;
};

}  // namespace hauler::test
