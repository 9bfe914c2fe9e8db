/*
 * Ties scene field names to the Autopilot members they set; trafficDecel is not among them and
 * keeps its code default here.
 */
#include "game/autopilot/autopilot_components.h"

#include "engine/core/component_registry.h"
#include "game/autopilot/autopilot.h"

namespace hauler {

void registerAutopilotComponents(ComponentRegistry& r) {
  r.add<Autopilot>("Autopilot")
      .field("cornerAccel", &Autopilot::cornerAccel)
      .field("brakeDecel", &Autopilot::brakeDecel)
      .field("cruiseKmh", &Autopilot::cruiseKmh);
}

}  // namespace hauler
