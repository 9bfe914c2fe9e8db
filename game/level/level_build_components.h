#pragma once

namespace hauler {

class ComponentRegistry;
/// Registers LevelBuilder ("level"), TruckBuilder ("truck"), TrailerCoupler ("trailer") and
/// Autopilot ("cornerAccel", "brakeDecel", "cruiseKmh") with their scene fields.
void registerLevelBuildComponents(ComponentRegistry& registry);

}  // namespace hauler
