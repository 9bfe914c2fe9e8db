#pragma once
// Root of a UI tree. It fills the screen and scales its reference resolution to the screen
// size, matching the width, the height or a mix of both (in log space, so 0.5 gives the same
// scale for a screen twice as wide as for one twice as tall).
//
// Canvases draw in order of sortingOrder, then tree order; inside one canvas later siblings
// draw on top of earlier ones and children on top of their parent.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace hauler {

/// Screen pixels per canvas unit for a reference resolution and width/height match.
float canvasScaleFor(Vec2 screenPixels, Vec2 referenceResolution, float matchWidthOrHeight);

class Canvas : public Component {
 public:
  Vec2 referenceResolution{1280, 720};
  /// 0 matches the width, 1 the height.
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  /// Screen pixels per canvas unit for a screen of this size.
  float scaleFor(Vec2 screenPixels) const {
    return canvasScaleFor(screenPixels, referenceResolution, matchWidthOrHeight);
  }
  /// The screen this canvas is shown on (the UI system's screen size, or 1280x720 without one).
  UiScreen screen() const;
  /// The canvas's own placement: the whole screen in canvas units.
  UiPlacement placement() const;
  /// A canvas with no canvas above it.
  bool isRoot() const;
};

}  // namespace hauler
