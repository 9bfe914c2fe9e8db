/*
 * Gives engagement tests a running app whose contacts with the outside are recorded or faked. The
 * constructor calls launch(), which adds the subsystems to the engine inherited from UiFixture,
 * then the framework components that use them, and steps one frame. Tests next add the pages they
 * need, which are hooked into the ad manager, move time with run(), and read results back from the
 * settings store, the events file and the recorded addresses and toasts. Pages belong to the
 * engine of the current run, so they must be added again after relaunch().
 */
#pragma once
// A headless engine with the framework's outside services stood in for, an ad manager (its
// start-up road off), reward crediting, game services and analytics, and builders for the
// engagement pages the way the start scene lays them out. relaunch() ends the run and starts
// the app again over the same data folder.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app/app_services.h"
#include "engine/settings/settings_store.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/ad_manager.h"
#include "game/ads/callbacks_controller.h"
#include "game/core/game_enum.h"
#include "game/engagement/rate_page.h"
#include "game/engagement/share_page.h"
#include "game/engagement/social_btns_controller.h"
#include "game/engagement/web_view_controller.h"
#include "game/services/analytics_manager.h"
#include "game/services/play_services_controller.h"
#include "sdk/analytics/analytics_standin.h"
#include "sdk/bridge/bridge_standin.h"
#include "sdk/common/standin_ui.h"
#include "sdk/services/game_services_standin.h"
#include "sdk/services/services_project.h"
#include "sdk/social/social_standin.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/temp_dir.h"

namespace hauler::test {

class EngagementFixture : public UiFixture {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  // Member initializers have run by now, so the temporary folder and the online flag are ready for
  // launch() to use.
  EngagementFixture() { launch(); }

  // Settings are committed before the engine goes, so the next run finds them on disk. The
  // registry is reset between the two engines, so the new run doesn't meet instances of the old
  // one. Input, UI and canvas are rebuilt here because launch() expects them. Pointers and page
  // references taken before this call are dead afterwards, while data, online, opened and toasts
  // carry over.
  void relaunch() {
    store->commit();
    engine.reset();
    InstanceRegistry::get().resetAll();
    engine = std::make_unique<Engine>();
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
    // Reads the flag at each probe, so a test can go offline in the middle of a run.
    app->setNetworkProbe([this] { return online; });
    // Records the address and reports success; no browser opens.
    app->setUrlLauncher([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    app->setToastHandler([this](const std::string& text) { toasts.push_back(text); });
    store = &engine->addSubsystem<SettingsStore>(data.path() / "settings.db");
    services = &engine->addSubsystem<GameServicesStandIn>(*engine, data.path() / "game_services.json");
    events = &engine->addSubsystem<AnalyticsStandIn>(*engine, data.path() / "analytics" / "events.jsonl");
    social = &engine->addSubsystem<SocialStandIn>(*engine);
    bridge = &engine->addSubsystem<BridgeStandIn>(*engine, "Try Hauler");
    framework = &engine->createObject("Framework");
    ads = &framework->addComponent<AdManager>();
    // Set ahead of the frame stepped at the end of launch(), so the components' first frame
    // already sees it.
    ads->SkipStartUp = true;
    framework->addComponent<CallbacksController>();
    analytics = &framework->addComponent<AnalyticsManager>();
    play = &framework->addComponent<PlayServicesController>();
    play->UnlockAchievementsInLvls = {1, 3, 6, 10, 15};
    web = &framework->addComponent<WebViewController>();
    frames(1);
  }

  // Steps at 60 frames a second, so run(0.5) takes about 30 frames.
  void run(double s) { seconds(s, kFrame); }
  int coins() const { return store->getInt(GameEnum::totalCoins, 0); }
  // Flags are stored as text, and one that was never written reads as "false".
  std::string flag(const char* key) const { return store->getString(key, "false"); }

  /// Event names in the events file, in order.
  std::vector<std::string> eventNames() const {
    std::vector<std::string> names;
    // If no event was written yet the file can't be opened, the loop doesn't run and the list is
    // empty. A line that isn't valid JSON, or has no name, throws.
    std::ifstream in(events->eventsFile());
    for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line).at("name"));
    return names;
  }

  GameObject& child(const std::string& name, GameObject& parent, bool active = true) {
    GameObject& o = element(name, &parent, {0.5f, 0.5f}, {100, 60});
    o.setActive(active);
    return o;
  }

  /// A rate page with five stars, as the start scene has it; hidden until opened.
  RatePage& addRatePage() {
    GameObject& o = element("RatePage", nullptr, {0.5f, 0.5f}, {600, 400});
    GameObject& popup = child("PopUp", o);
    auto& page = o.addComponent<RatePage>();
    page.PopUp = popup.ref();
    // Pushed in order, so FillStars[0] is Star1 and FillStars[4] is Star5; all start hidden, which
    // lets shown() list just the stars a rating has filled.
    for (int i = 0; i < 5; ++i) page.FillStars.push_back(child("Star" + std::to_string(i + 1), popup, false).ref());
    page.RateBtn = child("RateBtn", popup, false).ref();
    page.ThankYouBtn = child("ThankYouBtn", popup, false).ref();
    page.Desc = refTo(child("Desc", popup).addComponent<Text>());
    // The ad manager holds one rate page, so adding a second replaces the first here.
    ads->ratePage = refTo<PopupPage>(page);
    return page;
  }

  SharePage& addSharePage() {
    GameObject& o = element("SharePage", nullptr, {0.5f, 0.5f}, {600, 400});
    GameObject& popup = child("PopUp", o);
    auto& page = o.addComponent<SharePage>();
    page.PopUp = popup.ref();
    page.CloseBtn = child("CloseBtn", popup).ref();
    page.Desc = refTo(child("Desc", popup).addComponent<Text>());
    ads->sharePage = refTo<PopupPage>(page);
    return page;
  }

  /// The follow panel, hidden; each follow pays 100.
  SocialBtnsController& addFollowPanel() {
    GameObject& o = element("SocialBtnsPanel", nullptr, {0.5f, 0.5f}, {600, 400});
    // Done before the controller is added, so it joins an object that is already inactive.
    o.setActive(false);
    auto& panel = o.addComponent<SocialBtnsController>();
    panel.FacebookBtn = child("FacebookBtn", o).ref();
    panel.YoutubeBtn = child("YoutubeBtn", o).ref();
    panel.TwitterBtn = child("TwitterBtn", o).ref();
    panel.InstagramBtn = child("InstagramBtn", o).ref();
    panel.AllUsedTxt = child("AllDone", o, false).ref();
    panel.FBRewardCoins = panel.YoutubeRewardCoins = panel.TwitterRewardCoins = panel.InstagramRewardCoins = 100;
    ads->socialBtnsPanel = refTo<PopupPage>(panel);
    return panel;
  }

  /// Names of the shown ones among `objects`.
  static std::vector<std::string> shown(const std::vector<Ref<GameObject>>& objects) {
    // Goes by each object's own active flag, not its parents', so a filled star still counts while
    // the page around it is hidden. Empty references are skipped.
    std::vector<std::string> names;
    for (const auto& o : objects)
      if (o.get() && o->activeSelf()) names.push_back(o->name());
    return names;
  }

  TempDir data;
  bool online = true;
  std::vector<std::string> opened;
  std::vector<std::string> toasts;
  // The engine owns everything these point to; launch() sets them anew for each run.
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
  WebViewController* web = nullptr;
};

}  // namespace hauler::test
