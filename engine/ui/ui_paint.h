#pragma once
// What a graphic gets when it is drawn: the painter, the screen of its canvas, fonts, and
// GPU ids for in-memory textures (uploaded once, released when the texture is gone).
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_painter.h"

namespace hauler {

struct UiTexture;
class FontLibrary;
class TextCache;

class UiTextureCache {
 public:
  UiTextureCache() = default;
  ~UiTextureCache();
  UiTextureCache(const UiTextureCache&) = delete;
  UiTextureCache& operator=(const UiTextureCache&) = delete;

  void setPainter(UiPainter* p);
  UiTextureId idFor(const std::shared_ptr<UiTexture>& texture);
  /// Releases the GPU copies of textures nobody holds any more.
  void sweep();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<UiTexture> texture;
    UiTextureId id;
  };
  void releaseAll();
  UiPainter* painter_ = nullptr;
  std::unordered_map<const UiTexture*, Entry> entries_;
  std::vector<std::uint8_t> scratch_;  // a white picture's RGBA while it is uploaded
};

class UiPaintContext {
 public:
  UiPaintContext(UiPainter& painter, UiTextureCache& textures, FontLibrary& fonts, TextCache& texts, UiScreen screen)
      : painter_(painter), textures_(textures), fonts_(fonts), texts_(texts), screen_(screen) {}

  UiPainter& painter() { return painter_; }
  FontLibrary& fonts() { return fonts_; }
  TextCache& texts() { return texts_; }
  const UiScreen& screen() const { return screen_; }
  void setScreen(UiScreen s) { screen_ = s; }
  UiTextureId texture(const std::shared_ptr<UiTexture>& t) { return t ? textures_.idFor(t) : 0; }
  /// Draws a rectangle given in an element's own frame.
  void quad(const UiPlacement& placement, const UiRect& local, UiTextureId tex, Vec4 uv, Color color);

 private:
  UiPainter& painter_;
  UiTextureCache& textures_;
  FontLibrary& fonts_;
  TextCache& texts_;
  UiScreen screen_;
};

}  // namespace hauler
