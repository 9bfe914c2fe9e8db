#include "game/services/analytics_manager.h"

namespace hauler {

// The framework fills these in; until then the calls report nothing.
void AnalyticsManager::Levelstart(int) {}
void AnalyticsManager::Levelcomplete(int) {}
void AnalyticsManager::Levelfail(int) {}

}  // namespace hauler
