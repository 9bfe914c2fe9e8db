/*
 * Registers both service components under their names and exposes the achievement level list as a
 * field, so that scene data can fill it.
 */
#include "engine/core/component_registry.h"
#include "game/services/analytics_manager.h"
#include "game/services/play_services_controller.h"

namespace hauler {

void registerServicesComponents(ComponentRegistry& registry) {
  registry.add<AnalyticsManager>("AnalyticsManager");
  registry.add<PlayServicesController>("PlayServicesController")
      .field("UnlockAchievementsInLvls", &PlayServicesController::UnlockAchievementsInLvls);
}

}  // namespace hauler
