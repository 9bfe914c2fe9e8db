/*
 * Adds the light to the renderer while it is enabled, if there is one, and takes its direction
 * from the transform.
 */
#include "engine/render/light.h"

#include "engine/core/engine.h"
#include "engine/render/renderer.h"

namespace hauler {

Vec3 Light::direction() const { return transform().forward(); }

void Light::onEnable() {
  if (auto* r = engine().get<Renderer>()) r->addLight(*this);
}

void Light::onDisable() {
  if (auto* r = engine().get<Renderer>()) r->removeLight(*this);
}

}  // namespace hauler
