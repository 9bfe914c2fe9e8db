#pragma once

namespace hauler {

class ComponentRegistry;
/// Registers LevelBuilder ("level"), TruckBuilder ("truck") and TrailerCoupler ("trailer") with
/// their scene fields.
void registerLevelBuildComponents(ComponentRegistry& registry);

}  // namespace hauler
