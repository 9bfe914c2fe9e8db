#pragma once

namespace hauler {

class ComponentRegistry;
/// Registers Autopilot ("cornerAccel", "brakeDecel", "cruiseKmh") with its scene fields.
void registerAutopilotComponents(ComponentRegistry& registry);

}  // namespace hauler
