#pragma once
// Placement of a UI element inside its parent's rectangle.
//
// Units are canvas units (the canvas's reference resolution, 1280x720 by default); the
// canvas scales them to screen pixels. Inside the layout y points up and (0, 0) is the
// bottom-left corner of the parent, so anchorMin (0, 0) / anchorMax (1, 1) stretches over
// the whole parent. Results that leave the UI (world corners, screen points) are in screen
// pixels with a top-left origin, as touches are.
//
// The object's Transform adds motion on top of the layout: its local position (x, y) shifts
// the element in its parent's canvas units and its local scale (x, y) scales the element and
// its children about the pivot. Tweens that slide or pop controls therefore work on UI
// elements unchanged, and an element at local position (0, 0) and scale 1 sits exactly where
// its anchors put it.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hauler {

class Canvas;

struct UiRect {
  Vec2 min{0, 0};
  Vec2 size{0, 0};
  Vec2 max() const { return min + size; }
  Vec2 center() const { return min + size * 0.5f; }
  bool contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
};

/// Where an element's own rectangle lands: canvas point = local point * scale + offset.
struct UiPlacement {
  UiRect rect;  // in the element's own (unscaled) frame
  Vec2 scale{1, 1};
  Vec2 offset{0, 0};
  Vec2 toCanvas(Vec2 local) const { return local * scale + offset; }
  Vec2 toLocal(Vec2 canvas) const;
};

/// The screen a canvas tree is laid out for.
struct UiScreen {
  Vec2 pixels{1280, 720};
  float scale = 1;  // screen pixels per canvas unit
  Vec2 canvasToScreen(Vec2 c) const { return {c.x * scale, pixels.y - c.y * scale}; }
  Vec2 screenToCanvas(Vec2 s) const { return {s.x / scale, (pixels.y - s.y) / scale}; }
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  /// Point of the rectangle that anchoredPosition places, (0, 0) bottom-left to (1, 1) top-right.
  Vec2 pivot{0.5f, 0.5f};
  /// Size added to the anchors' span: the full size when both anchors coincide.
  Vec2 sizeDelta{100, 100};
  /// Offset of the pivot from the anchors' reference point.
  Vec2 anchoredPosition{0, 0};

  /// Anchors at both corners of the parent with no margins.
  void stretchToParent();
  /// Anchors and pivot at one point of the parent (same value for all three), with a size.
  void anchorAt(Vec2 point, Vec2 size, Vec2 position = {0, 0});

  /// The rectangle in the element's own frame (canvas units).
  UiRect rect() const { return placement().rect; }
  /// Full placement of this element, worked out from the top of its canvas now.
  UiPlacement placement() const;
  /// Screen the element's canvas is shown on.
  UiScreen screen() const;
  /// Corners in screen pixels (top-left origin): bottom-left, top-left, top-right, bottom-right.
  void getWorldCorners(Vec2 out[4]) const;
  Vec2 screenCenter() const;
  bool containsScreenPoint(Vec2 screenPos) const;
  /// A screen point in the element's own frame, measured from its pivot (canvas units).
  Vec2 screenToLocalFromPivot(Vec2 screenPos) const;

  /// Where the anchors put this element inside a parent rectangle, before its object's own
  /// move and scale: the pivot's point and the unscaled rectangle.
  struct Anchored {
    Vec2 pivot{0};
    UiRect rect;
  };
  Anchored anchoredIn(const UiRect& parent) const;
  /// Placement of this element inside a parent placed at `parent`.
  UiPlacement placeIn(const UiPlacement& parent) const;
  /// The canvas at the top of this element's tree, if any.
  Canvas* rootCanvas() const;
};

}  // namespace hauler
