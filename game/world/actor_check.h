#pragma once
// Checks a level's world actors before any of them is built, so a level with a faulty actor
// is refused whole instead of starting half-built. Each fault is a DataError naming the level
// file, the actor and the field: "level05.json: Railway0: stopMarker: ...".
#include <string_view>

namespace hauler {

class LevelLayout;
struct RailwayPlace;
struct TrafficLightPlace;
struct TrafficPath;

void checkActors(const LevelLayout& layout, std::string_view level);

// The single checks, for the layout's actors one by one; `actor` names the actor as built.
void checkTrafficPath(const TrafficPath& path, std::string_view level, std::string_view actor);
void checkTrafficLight(const TrafficLightPlace& light, std::string_view level, std::string_view actor);
void checkRailway(const RailwayPlace& railway, std::string_view level, std::string_view actor);

/// Distance before a later train's trigger at which its train is woken (see train_builder.h).
inline constexpr float kTrainWakeBefore = 30.0f;

}  // namespace hauler
