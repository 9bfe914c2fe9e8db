#include "game/app/outside_services.h"

#include "engine/app/app_services.h"
#include "engine/app/url_policy.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/settings/settings_store.h"
#include "sdk/analytics/analytics_standin.h"
#include "sdk/analytics/http_collector.h"
#include "sdk/bridge/bridge_standin.h"
#include "sdk/services/game_services_standin.h"
#include "sdk/social/social_standin.h"

namespace hauler {

// Without a collector set here, an empty or refused address leaves the analytics object as it was.
void useAnalyticsCollector(Engine& engine, AnalyticsStandIn& analytics, const SettingsStore& settings) {
  const std::string url = settings.getString(kAnalyticsCollectorKey, "");
  if (url.empty()) return;
  // The address is the player's to set: only a plain web link is posted to.
  if (classifyUrl(url) != UrlAction::Open) {
    // The log gets at most the first 200 characters, however long the stored value is.
    logWarning("the settings key ", kAnalyticsCollectorKey, " holds '", url.substr(0, 200),
               "', which is not an http or https address; the events stay in the data folder only");
    return;
  }
  analytics.setCollector(std::make_unique<HttpCollector>(engine, url));
}

void addOutsideServices(Engine& engine, const std::filesystem::path& dataDir) {
  engine.addSubsystem<GameServicesStandIn>(engine, dataDir / "game_services.json");
  auto& analytics = engine.addSubsystem<AnalyticsStandIn>(engine, dataDir / "analytics" / "events.jsonl");
  engine.addSubsystem<SocialStandIn>(engine);
  const auto* app = engine.get<AppServices>();
  // With no AppServices the package is empty and the shared link ends at "id=".
  const std::string package = app ? app->packageId() : std::string();
  // What the system share hands on: the game's page on the store.
  engine.addSubsystem<BridgeStandIn>(engine, "Try Hauler: market://details?id=" + package);
  if (const auto* settings = engine.get<SettingsStore>()) useAnalyticsCollector(engine, analytics, *settings);
}

}  // namespace hauler
