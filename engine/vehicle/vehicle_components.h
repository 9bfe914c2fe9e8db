#pragma once

namespace hauler {

class ComponentRegistry;
/// Registers VehicleController, VehicleTrailer and FollowCamera with their scene fields.
void registerVehicleComponents(ComponentRegistry& registry);

}  // namespace hauler
