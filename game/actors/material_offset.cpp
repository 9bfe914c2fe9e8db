#include "game/actors/material_offset.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"

namespace hauler {

void MaterialOffset::start() { rampRenderer = gameObject()->getComponent<MeshRenderer>(); }

void MaterialOffset::update() {
  if (!rampRenderer) return;
  // Absolute, not accumulated: the same game time always shows the same offset.
  const double offset = time().timeExact() * static_cast<double>(scrollSpeed);
  rampRenderer->material().mainTextureOffset = {static_cast<float>(offset), 0.0f};
}

}  // namespace hauler
