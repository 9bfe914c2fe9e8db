/*
 * Paints a camera picture over the element's rectangle, or a plain coloured quad when there is no
 * texture.
 */
#include "engine/ui/raw_image.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_paint.h"

namespace hauler {

void RawImage::paint(UiPaintContext& ctx) {
  const RectTransform* rt = rectTransform();
  const Color color = drawColor();
  if (!rt || color.a <= 0) return;
  const UiPlacement p = rt->placement();
  // Swapping the two u ends flips the picture left to right.
  const Vec4 uv = mirrored ? Vec4{1, 0, 0, 1} : Vec4{0, 0, 1, 1};
  if (!texture) {
    ctx.quad(p, p.rect, 0, uv, color);
    return;
  }
  const UiScreen& s = ctx.screen();
  const UiRect& r = p.rect;
  // The order is up the left side, then down the right.
  const Vec2 corners[4] = {
      s.canvasToScreen(p.toCanvas(r.min)),
      s.canvasToScreen(p.toCanvas({r.min.x, r.max().y})),
      s.canvasToScreen(p.toCanvas(r.max())),
      s.canvasToScreen(p.toCanvas({r.max().x, r.min.y})),
  };
  ctx.painter().drawPicture(corners, *texture, uv, color);
}

}  // namespace hauler
