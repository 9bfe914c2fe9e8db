#pragma once
// Scrolls the main texture of this object's surface along its x axis: the offset is game time
// since the start times `scrollSpeed`, so it never drifts with the frame rate and stops while
// the game is paused. The surface gets a material of its own, so others sharing it stay put.
#include "engine/core/component.h"

namespace hauler {

class MeshRenderer;

class MaterialOffset : public Component {
 public:
  /// Texture widths per second.
  float scrollSpeed = 0.5f;
  /// Taken from this object before its first frame.
  MeshRenderer* rampRenderer = nullptr;

  void start() override;
  void update() override;
};

}  // namespace hauler
