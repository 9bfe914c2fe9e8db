#pragma once
// The pictures of one piece of text (glyphs and, if asked, their outline), re-rendered only
// when the text, font, size, outline or wrap width change. Colours are applied when drawing,
// so colour changes and fades cost nothing.
#include <memory>
#include <string>

#include "engine/ui/sprite.h"

namespace hauler {

class FontLibrary;

struct TextRasterKey {
  std::string text;
  std::string font;
  int pixelSize = 0;
  int outlinePixels = 0;
  int wrapPixels = 0;
  bool operator==(const TextRasterKey&) const = default;
};

class TextRaster {
 public:
  /// Brings the pictures up to date with `key`; false (after logging the reason once) when the
  /// font cannot be used.
  bool update(FontLibrary& fonts, const TextRasterKey& key);
  const std::shared_ptr<UiTexture>& fill() const { return fill_; }
  const std::shared_ptr<UiTexture>& outline() const { return outline_; }
  /// How many times the text was rendered.
  int renderCount() const { return renders_; }

 private:
  TextRasterKey key_;
  bool valid_ = false;
  bool failed_ = false;
  std::shared_ptr<UiTexture> fill_;
  std::shared_ptr<UiTexture> outline_;
  int renders_ = 0;
};

}  // namespace hauler
