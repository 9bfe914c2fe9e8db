/*
 * Builds event names and passes them to the analytics service, dropping them silently when the
 * engine has none. Level events append the number to a fixed prefix, so starting level 3 sends
 * "Levelstart_3".
 */
#include "game/services/analytics_manager.h"

#include "engine/core/engine.h"
#include "sdk/analytics/analytics_service.h"

namespace hauler {

void AnalyticsManager::start() {
  if (auto* service = engine().get<AnalyticsService>()) {
    // Collection goes on when the check ends, whatever it found.
    service->checkDependencies([service](DependencyStatus) { service->setCollectionEnabled(true); });
  }
  // Published here and not in awake, so `instance` does not refer to this component until its
  // start has run.
  instance.publish(*this);
}

void AnalyticsManager::send(const std::string& name) {
  if (auto* service = engine().get<AnalyticsService>()) service->logEvent(name);
}

void AnalyticsManager::Levelstart(int num) { send("Levelstart_" + std::to_string(num)); }
void AnalyticsManager::Levelcomplete(int num) { send("LevelCompleted_" + std::to_string(num)); }
void AnalyticsManager::Levelfail(int num) { send("LevelFailed_" + std::to_string(num)); }
void AnalyticsManager::RatePopup(bool clicked) { send(clicked ? "RatePopupClicked" : "RatePopupClosed"); }
void AnalyticsManager::buttonClick(const std::string&) {}

}  // namespace hauler
