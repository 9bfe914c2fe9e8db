#include "game/app/outside_services.h"

#include "engine/app/app_services.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/settings/settings_store.h"
#include "sdk/analytics/analytics_standin.h"
#include "sdk/bridge/bridge_standin.h"
#include "sdk/services/game_services_standin.h"
#include "sdk/social/social_standin.h"

namespace hauler {

void addOutsideServices(Engine& engine, const std::filesystem::path& dataDir) {
  engine.addSubsystem<GameServicesStandIn>(engine, dataDir / "game_services.json");
  engine.addSubsystem<AnalyticsStandIn>(engine, dataDir / "analytics" / "events.jsonl");
  engine.addSubsystem<SocialStandIn>(engine);
  const auto* app = engine.get<AppServices>();
  const std::string package = app ? app->packageId() : std::string();
  // What the system share hands on: the game's page on the store.
  engine.addSubsystem<BridgeStandIn>(engine, "Try Hauler: market://details?id=" + package);
  const auto* settings = engine.get<SettingsStore>();
  if (settings && !settings->getString(kAnalyticsCollectorKey, "").empty())
    logWarning("analytics: ", kAnalyticsCollectorKey,
               " is set, but the engine's HTTP client cannot post yet; the events stay in ",
               (dataDir / "analytics").string());
}

}  // namespace hauler
