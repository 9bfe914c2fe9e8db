/*
 * Draws an image's sprite as one quad or as nine slices, and decides whether a tap counts by the
 * picture's alpha. Painting and alpha testing both go through drawnRect(), so a tap is measured
 * against the same rectangle that is drawn. Element frames have y pointing up while texture rows
 * count from the top, so both paths flip the vertical coordinate.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_paint.h"

namespace hauler {

RectTransform* Graphic::rectTransform() const {
  return gameObject() ? gameObject()->getComponent<RectTransform>() : nullptr;
}

UiRect Image::drawnRect(const UiRect& r) const {
  if (!preserveAspect || !sprite_ || type != ImageType::Simple || sprite_->rect.z <= 0 || sprite_->rect.w <= 0)
    return r;
  const float aspect = sprite_->rect.z / sprite_->rect.w;
  Vec2 size = r.size;
  // Keeps the side that limits the size and derives the other: a 200x100 sprite in a 100x100
  // rectangle has aspect 2 against 1, so it is drawn 100x50, centred.
  if (size.x / std::max(size.y, 1e-6f) > aspect)
    size.x = size.y * aspect;
  else
    size.y = size.x / aspect;
  return {r.center() - size * 0.5f, size};
}

bool Image::alphaAtScreenPoint(Vec2 screenPos, float& alpha) const {
  const RectTransform* rt = rectTransform();
  if (!rt || !sprite_ || !sprite_->texture || !sprite_->texture->hasPixels()) return false;
  const UiPlacement p = rt->placement();
  const UiRect r = drawnRect(p.rect);
  if (r.size.x <= 0 || r.size.y <= 0) return false;
  const Vec2 local = p.toLocal(rt->screen().screenToCanvas(screenPos));
  const Vec2 n = (local - r.min) / r.size;  // 0..1, y up
  if (n.x < 0 || n.y < 0 || n.x > 1 || n.y > 1) return false;
  const Vec4& sr = sprite_->rect;
  alpha = sprite_->texture->sampleAlpha(sr.x + n.x * sr.z, sr.y + (1 - n.y) * sr.w);
  return true;
}

bool Image::acceptsTapAt(Vec2 screenPos) const {
  if (alphaHitTestMinimumThreshold <= 0) return true;
  // alphaAtScreenPoint() also returns false for a point outside the drawn picture. With pixels
  // loaded such a tap is refused, for example in the bands that preserveAspect leaves free.
  float a = 0;
  // Without pixels in memory the threshold cannot be tested; the whole rectangle counts.
  if (!alphaAtScreenPoint(screenPos, a)) return !sprite_ || !sprite_->texture || !sprite_->texture->hasPixels();
  return a >= alphaHitTestMinimumThreshold;
}

void Image::paint(UiPaintContext& ctx) {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const UiPlacement p = rt->placement();
  paintSprite(ctx, p, drawnRect(p.rect), sprite_.get(), type == ImageType::Sliced, drawColor());
}

void paintSprite(UiPaintContext& ctx, const UiPlacement& p, const UiRect& r, const Sprite* sprite, bool sliced,
                 Color color) {
  if (!sprite || !sprite->texture) {
    ctx.quad(p, r, 0, {0, 0, 1, 1}, color);
    return;
  }
  const UiTexture& tex = *sprite->texture;
  const UiTextureId id = ctx.texture(sprite->texture);
  const Vec4& sr = sprite->rect;
  const float tw = static_cast<float>(tex.width), th = static_cast<float>(tex.height);
  if (!sliced || !sprite->hasBorder()) {
    ctx.quad(p, r, id, {sr.x / tw, sr.y / th, (sr.x + sr.z) / tw, (sr.y + sr.w) / th}, color);
    return;
  }
  // Nine slices: x and y cut positions in the element frame and in texture coordinates.
  const Vec4& b = sprite->border;  // left, bottom, right, top, in pixels
  const float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 1;
  // Turns border pixels into element units: 20 pixels at 2 pixels per unit take up 10 units.
  float left = b.x / ppu, bottom = b.y / ppu, right = b.z / ppu, top = b.w / ppu;
  // Shrink the borders evenly when the rectangle is smaller than they are.
  const float sx = std::min(1.0f, r.size.x / std::max(left + right, 1e-6f));
  // With top and bottom borders of 10 each in a height of 10, sy is 0.5 and the middle row
  // vanishes. The 1e-6 floor avoids dividing by zero when both borders are 0.
  const float sy = std::min(1.0f, r.size.y / std::max(bottom + top, 1e-6f));
  left *= sx, right *= sx, bottom *= sy, top *= sy;
  const float xs[4] = {r.min.x, r.min.x + left, r.max().x - right, r.max().x};
  const float ys[4] = {r.min.y, r.min.y + bottom, r.max().y - top, r.max().y};
  // The texture cuts keep the full border even when it was shrunk on screen, so corners are
  // squeezed rather than cropped.
  const float us[4] = {sr.x / tw, (sr.x + b.x) / tw, (sr.x + sr.z - b.z) / tw, (sr.x + sr.z) / tw};
  // v runs from the top of the picture, the element frame's y from the bottom.
  const float vs[4] = {(sr.y + sr.w) / th, (sr.y + sr.w - b.y) / th, (sr.y + b.w) / th, sr.y / th};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const UiRect cell{{xs[i], ys[j]}, {xs[i + 1] - xs[i], ys[j + 1] - ys[j]}};
      if (cell.size.x <= 0 || cell.size.y <= 0) continue;
      ctx.quad(p, cell, id, {us[i], vs[j + 1], us[i + 1], vs[j]}, color);
    }
}

}  // namespace hauler
