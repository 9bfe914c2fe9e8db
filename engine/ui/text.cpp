/*
 * Draws a label by rasterising its text at screen pixel size, measuring the pictures back in
 * canvas units, then shrinking and aligning them in the rectangle. Up to three quads follow, back
 * to front: shadow, outline, fill. Icon reuses all this by setting its glyph as the text.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/font_library.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_paint.h"

namespace hauler {

namespace {

// Where a box of `size` sits inside `r` for an alignment.
Vec2 alignedMin(const UiRect& r, Vec2 size, TextAnchor a) {
  // Relies on the enumerators' order, three to a row from the top: LowerCenter is 7, so column 1,
  // row 2.
  const int i = static_cast<int>(a);
  const int col = i % 3, row = i / 3;  // row 0 is the top
  const float x = col == 0 ? r.min.x : col == 1 ? r.center().x - size.x * 0.5f : r.max().x - size.x;
  const float y = row == 0 ? r.max().y - size.y : row == 1 ? r.center().y - size.y * 0.5f : r.min.y;
  return {x, y};
}

}  // namespace

void Text::paint(UiPaintContext& ctx) {
  const RectTransform* rt = rectTransform();
  if (!rt || text_.empty()) return;
  const UiPlacement p = rt->placement();
  const float s = ctx.screen().scale;
  const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * s)));
  // A thin outline still gets one whole pixel instead of rounding away to none.
  const int outlinePixels = outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(outlineWidth * s))) : 0;
  const int wrapPixels = wrap ? std::max(1, static_cast<int>(p.rect.size.x * s)) : 0;
  if (!raster_.update(ctx.texts(), ctx.fonts(), text_, font, pixelSize, outlinePixels, wrapPixels) || !raster_.fill())
    return;

  const UiTexture& fill = *raster_.fill();
  const float pad = raster_.outline() ? static_cast<float>(outlinePixels) / s : 0;
  const Vec2 fillSize{static_cast<float>(fill.width) / s, static_cast<float>(fill.height) / s};
  Vec2 box = fillSize + Vec2{pad * 2, pad * 2};
  float k = 1;
  // Never enlarges, and lets the height overrun by a quarter: in a rectangle 40 high a box of 50
  // keeps its size, while one of 60 is scaled by 0.83 to 50.
  if (shrinkToFit && box.x > 0 && box.y > 0)
    k = std::min({1.0f, p.rect.size.x / box.x, p.rect.size.y / std::max(box.y, 1e-6f) * 1.25f});
  box *= k;
  const Vec2 boxMin = alignedMin(p.rect, box, alignment);
  const UiRect fillRect{boxMin + Vec2{pad, pad} * k, fillSize * k};
  const Vec4 uv{0, 0, 1, 1};
  const Color c = drawColor();
  // Carries only the label's alpha, so shadow and outline fade along with the text but keep their
  // own colours.
  const Color fade{1, 1, 1, c.a};

  if (shadowOffset != Vec2{0, 0}) {
    const UiRect shadowRect{fillRect.min + shadowOffset, fillRect.size};
    ctx.quad(p, shadowRect, ctx.texture(raster_.fill()), uv, shadowColor * fade);
  }
  if (raster_.outline()) ctx.quad(p, {boxMin, box}, ctx.texture(raster_.outline()), uv, outlineColor * fade);
  ctx.quad(p, fillRect, ctx.texture(raster_.fill()), uv, c);
}

Icon::Icon() {
  font = "ForkAwesome";
  shrinkToFit = false;
}

void Icon::setIcon(std::string name) {
  icon_ = std::move(name);
  if (auto cp = iconCodepoint(icon_)) {
    setText(utf8Of(*cp));
  } else {
    logWarning("unknown icon '", icon_, "'");
    setText("");
  }
}

}  // namespace hauler
