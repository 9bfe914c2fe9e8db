/*
 * Binds scene-data names to four component types: each add call gives a type the name scenes use
 * for it, and each field call ties a key to the member that receives its value.
 */
#include "game/level/level_build_components.h"

#include "engine/core/component_registry.h"
#include "game/level/autopilot.h"
#include "game/level/level_builder.h"
#include "game/level/trailer_coupler.h"
#include "game/level/truck_builder.h"

namespace hauler {

void registerLevelBuildComponents(ComponentRegistry& r) {
  r.add<LevelBuilder>("LevelBuilder").field("level", &LevelBuilder::level);
  r.add<TruckBuilder>("TruckBuilder").field("truck", &TruckBuilder::truck);
  r.add<TrailerCoupler>("TrailerCoupler").field("trailer", &TrailerCoupler::trailer);
  r.add<Autopilot>("Autopilot")
      .field("cornerAccel", &Autopilot::cornerAccel)
      .field("brakeDecel", &Autopilot::brakeDecel)
      .field("cruiseKmh", &Autopilot::cruiseKmh);
}

}  // namespace hauler
