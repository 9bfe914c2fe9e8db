/*
 * Works out which parts of a pixel area are covered, using rectangles and a coarse grid.
 * pixelBounds() turns a quad into a clipped pixel rectangle, CellCover::mark() flags the cells it
 * touches, and rects() joins flagged cells into larger rectangles. reset() must size the grid
 * before marking.
 */
#include "engine/render/ui_layer_cache.h"

#include <algorithm>
#include <cmath>

namespace hauler {

void PixelRect::unite(const PixelRect& o) {
  if (o.empty()) return;
  // An empty rectangle's corners must not stretch the union.
  if (empty()) {
    *this = o;
    return;
  }
  x0 = std::min(x0, o.x0);
  y0 = std::min(y0, o.y0);
  x1 = std::max(x1, o.x1);
  y1 = std::max(y1, o.y1);
}

PixelRect PixelRect::intersect(const PixelRect& o) const {
  PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  return r.empty() ? PixelRect{} : r;
}

PixelRect pixelBounds(const Vec2 corners[4], const PixelRect& bounds) {
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (int i = 1; i < 4; ++i) {
    minX = std::min(minX, corners[i].x);
    maxX = std::max(maxX, corners[i].x);
    minY = std::min(minY, corners[i].y);
    maxY = std::max(maxY, corners[i].y);
  }
  // Far outside the screen the float-to-int conversion would overflow; the bounds cut it.
  auto clampToInt = [](float v) { return static_cast<int>(std::clamp(v, -1.0e6f, 1.0e6f)); };
  // Rounds outward so partly covered pixels count: 10.2 to 12.5 becomes 10 to 13.
  const PixelRect r{clampToInt(std::floor(minX)), clampToInt(std::floor(minY)), clampToInt(std::ceil(maxX)),
                    clampToInt(std::ceil(maxY))};
  return r.intersect(bounds);
}

void CellCover::reset(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  // Rounds up, so a leftover strip narrower than kCell still gets its own column.
  cols_ = (width_ + kCell - 1) / kCell;
  rows_ = (height_ + kCell - 1) / kCell;
  cells_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), 0);
}

void CellCover::mark(const PixelRect& r) {
  // Clipping to the area keeps the cell indices below inside cells_.
  const PixelRect c = r.intersect({0, 0, width_, height_});
  if (c.empty()) return;
  // x1 and y1 are exclusive; the -1 stops a rectangle that ends exactly on a cell border from
  // marking the next cell.
  for (int row = c.y0 / kCell; row <= (c.y1 - 1) / kCell; ++row)
    for (int col = c.x0 / kCell; col <= (c.x1 - 1) / kCell; ++col)
      cells_[static_cast<std::size_t>(row * cols_ + col)] = 1;
}

void CellCover::rects(std::vector<PixelRect>& out) const {
  out.clear();
  for (int row = 0; row < rows_; ++row) {
    // Kept as an index because push_back may move the vector. Only rectangles before it, from
    // earlier rows, can be extended.
    const std::size_t rowStart = out.size();
    for (int col = 0; col < cols_;) {
      if (!cells_[static_cast<std::size_t>(row * cols_ + col)]) {
        ++col;
        continue;
      }
      const int first = col;
      while (col < cols_ && cells_[static_cast<std::size_t>(row * cols_ + col)]) ++col;
      // Edge cells can reach past the area, so the run is cut to its real size.
      const PixelRect run{first * kCell, row * kCell, std::min(col * kCell, width_),
                          std::min((row + 1) * kCell, height_)};
      // The same run on the row above grows down instead of starting a new rectangle.
      auto above = std::find_if(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(rowStart),
                                [&](const PixelRect& p) { return p.x0 == run.x0 && p.x1 == run.x1 && p.y1 == run.y0; });
      // Since the match needs p.y1 to equal run.y0, a gap of one row starts a new rectangle.
      if (above != out.begin() + static_cast<std::ptrdiff_t>(rowStart))
        above->y1 = run.y1;
      else
        out.push_back(run);
    }
  }
}

}  // namespace hauler
