/*
 * Ties each world component type to the name that scene data uses for it and, for all but
 * NightLighting, binds one member that the scene can set.
 */
#include "game/world/level_build_components.h"

#include "engine/core/component_registry.h"
#include "game/world/level_builder.h"
#include "game/world/night_lighting.h"
#include "game/world/trailer_coupler.h"
#include "game/world/truck_builder.h"

namespace hauler {

void registerLevelBuildComponents(ComponentRegistry& r) {
  r.add<LevelBuilder>("LevelBuilder").field("level", &LevelBuilder::level);
  r.add<TruckBuilder>("TruckBuilder").field("truck", &TruckBuilder::truck);
  r.add<NightLighting>("NightLighting");
  r.add<TrailerCoupler>("TrailerCoupler").field("trailer", &TrailerCoupler::trailer);
}

}  // namespace hauler
