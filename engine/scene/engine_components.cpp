#include "engine/scene/engine_components.h"

#include "engine/core/component_registry.h"
#include "engine/path/path_mover.h"

namespace hauler {

void registerEngineComponents() {
  auto& registry = ComponentRegistry::get();
  if (registry.find("PathMover")) return;  // already done
  registerPathComponents(registry);
}

}  // namespace hauler
