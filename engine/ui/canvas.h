#pragma once
// Root of a UI tree. It fills the screen and scales its reference resolution to the screen
// size, matching the width, the height or a mix of both (in log space, so 0.5 gives the same
// scale for a screen twice as wide as for one twice as tall), or shrinking it to fit, so the
// whole reference resolution stays on any screen shape.
//
// Canvases draw in order of sortingOrder, then tree order; inside one canvas later siblings
// draw on top of earlier ones and children on top of their parent.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace hauler {

/// Screen pixels per canvas unit for a reference resolution and width/height match.
float canvasScaleFor(Vec2 screenPixels, Vec2 referenceResolution, float matchWidthOrHeight);
/// Screen pixels per canvas unit that fit the whole reference resolution on the screen.
float canvasShrinkScaleFor(Vec2 screenPixels, Vec2 referenceResolution);

class Canvas : public Component {
 public:
  Vec2 referenceResolution{1280, 720};
  /// 0 matches the width, 1 the height.
  float matchWidthOrHeight = 0.5f;
  /// Matches whichever of the width and the height is the tighter fit instead, so a layout
  /// made for the reference resolution fits in a narrower or taller screen with room to spare.
  bool shrinkToFit = false;
  int sortingOrder = 0;

  /// Screen pixels per canvas unit for a screen of this size.
  float scaleFor(Vec2 screenPixels) const {
    return shrinkToFit ? canvasShrinkScaleFor(screenPixels, referenceResolution)
                       : canvasScaleFor(screenPixels, referenceResolution, matchWidthOrHeight);
  }
  /// The screen this canvas is shown on (the UI system's screen size, or 1280x720 without one).
  UiScreen screen() const;
  /// The canvas's own placement: the whole screen in canvas units.
  UiPlacement placement() const;
  /// A canvas with no canvas above it.
  bool isRoot() const;
};

}  // namespace hauler
