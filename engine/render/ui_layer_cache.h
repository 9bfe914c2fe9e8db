#pragma once
// Bookkeeping for drawing the UI once into a layer of its own and reusing it while it does
// not change: which pixels a frame's changes touch, and which screen areas hold any UI at
// all (the only ones the layer is copied to). Pure arithmetic, so it is tested without GL.
#include <vector>

#include "engine/core/math.h"

namespace hauler {

/// Whole pixels [x0, x1) × [y0, y1), top-left origin; empty when x0 >= x1 or y0 >= y1.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
  int area() const { return empty() ? 0 : (x1 - x0) * (y1 - y0); }
  void unite(const PixelRect& o);
  PixelRect intersect(const PixelRect& o) const;
  bool operator==(const PixelRect&) const = default;
};

/// The pixels a quad with these corners can touch, within `bounds`.
PixelRect pixelBounds(const Vec2 corners[4], const PixelRect& bounds);

/// Marks cells of a grid over the screen and gives back the marked area as few rectangles
/// (runs of cells along each row, joined with the same run on the rows below).
class CellCover {
 public:
  // Small enough that the see-through margins round buttons and panels add little to the
  // area laid over the frame; the few more rectangles cost less than those pixels.
  static constexpr int kCell = 16;
  void reset(int width, int height);
  void mark(const PixelRect& r);
  /// The marked cells as rectangles clipped to the screen; `out` is cleared first.
  void rects(std::vector<PixelRect>& out) const;

 private:
  int width_ = 0, height_ = 0, cols_ = 0, rows_ = 0;
  std::vector<unsigned char> cells_;
};

}  // namespace hauler
