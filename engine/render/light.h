#pragma once
// A directional light (the sun) shining along its object's forward axis. The first active
// one lights the scene and, with shadows on, casts them for the main camera.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hauler {

class Light : public Component {
 public:
  Color color{1.0f, 0.97f, 0.9f, 1};
  float intensity = 1.0f;
  bool shadows = true;

  /// Direction the light travels in world space.
  Vec3 direction() const;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace hauler
