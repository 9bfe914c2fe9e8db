#pragma once
// Lets a picture take taps only where it is not transparent, so taps on its clear corners
// reach whatever lies behind it.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"

namespace hauler {

class Image;

class AlphaButtonClickMask : public Component, public RaycastFilter {
 public:
  static constexpr float kAlphaThreshold = 0.1f;

  Ref<Image> _image;

  void start() override;
  bool isRaycastLocationValid(Vec2 screenPos) const override;
};

}  // namespace hauler
