#pragma once
// The stand-ins for the outside services the framework talks to: game services, analytics,
// the social network and the publisher's native bridge. Each keeps what it remembers in its
// own file in the data folder, apart from the game's settings.
#include <filesystem>

namespace hauler {

class AnalyticsStandIn;
class Engine;
class SettingsStore;

/// Settings key of the analytics collector's address (http or https), where batches of
/// events are posted; empty (the default) keeps the events in the data folder only.
inline constexpr const char* kAnalyticsCollectorKey = "AnalyticsCollectorUrl";

/// Posts the analytics events to the collector the settings name, if any.
void useAnalyticsCollector(Engine& engine, AnalyticsStandIn& analytics, const SettingsStore& settings);

void addOutsideServices(Engine& engine, const std::filesystem::path& dataDir);

}  // namespace hauler
