/*
 * Gives in-memory textures an id in the current painter and draws rectangles from an element's
 * frame on the screen. Ids belong to the painter that made them, so the cache empties itself when
 * the painter changes.
 */
#include "engine/ui/ui_paint.h"

#include "engine/ui/sprite.h"

namespace hauler {

UiTextureCache::~UiTextureCache() { releaseAll(); }

void UiTextureCache::setPainter(UiPainter* p) {
  if (p == painter_) return;
  // Must run while painter_ still points to the old painter, which has to be alive to take its ids
  // back.
  releaseAll();
  painter_ = p;
}

void UiTextureCache::releaseAll() {
  if (painter_)
    for (auto& [key, e] : entries_) painter_->releaseTexture(e.id);
  entries_.clear();
}

UiTextureId UiTextureCache::idFor(const std::shared_ptr<UiTexture>& texture) {
  if (!painter_ || !texture) return 0;
  auto it = entries_.find(texture.get());
  if (it != entries_.end()) {
    // The map is keyed by address, which a new texture can reuse after an old one is freed. The
    // weak pointer tells the two apart.
    if (it->second.texture.lock() == texture) return it->second.id;
    painter_->releaseTexture(it->second.id);  // same address, a different (new) texture
    entries_.erase(it);
  }
  const UiTextureId id = painter_->uploadTexture(texture->rgbaPixels(scratch_), texture->width, texture->height);
  entries_.emplace(texture.get(), Entry{texture, id});
  return id;
}

void UiTextureCache::sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.texture.expired()) {
      if (painter_) painter_->releaseTexture(it->second.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void UiPaintContext::quad(const UiPlacement& p, const UiRect& r, UiTextureId tex, Vec4 uv, Color color) {
  if (color.a <= 0) return;
  const Vec2 c[4] = {
      screen_.canvasToScreen(p.toCanvas(r.min)),
      screen_.canvasToScreen(p.toCanvas({r.min.x, r.max().y})),
      screen_.canvasToScreen(p.toCanvas(r.max())),
      screen_.canvasToScreen(p.toCanvas({r.max().x, r.min.y})),
  };
  painter_.drawQuad(c, tex, uv, color);
}

}  // namespace hauler
