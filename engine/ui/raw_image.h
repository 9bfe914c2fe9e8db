#pragma once
// Shows a camera's picture (a render texture) over its rectangle: the minimap, the mirrors.
// The picture may change every frame, so the UI layer draws it again each frame.
#include <memory>

#include "engine/ui/graphic.h"

namespace hauler {

class RenderTexture;

class RawImage : public Graphic {
 public:
  std::shared_ptr<RenderTexture> texture;
  /// Shows the picture flipped left to right, as a mirror does.
  bool mirrored = false;

  void paint(UiPaintContext& ctx) override;
};

}  // namespace hauler
