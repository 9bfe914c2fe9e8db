/*
 * Fills the global component registry with the types of each engine layer.
 */
#include "engine/scene/engine_components.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_components.h"
#include "engine/core/component_registry.h"
#include "engine/path/path_mover.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_components.h"
#include "engine/ui/ui_components.h"
#include "engine/vehicle/vehicle_components.h"

namespace hauler {

void registerEngineComponents() {
  auto& registry = ComponentRegistry::get();
  // PathMover is the marker for the whole set: were that type no longer registered, repeated calls
  // would register everything again.
  if (registry.find("PathMover")) return;  // already done
  registerPathComponents(registry);
  registerAnimComponents(registry);
  registerAudioComponents(registry);
  registerPhysicsComponents(registry);
  registerUiComponents(registry);
  registerVehicleComponents(registry);
  registerRenderComponents(registry);
}

}  // namespace hauler
