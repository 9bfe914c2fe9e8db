#pragma once
// The pictures of one piece of text (glyphs and, if asked, their outline), re-rendered only
// when the text, font, size, outline or wrap width change. Colours are applied when drawing,
// so colour changes and fades cost nothing.
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/sprite.h"

namespace hauler {

class FontLibrary;

struct TextRasterKey {
  std::string text;
  std::string font;
  int pixelSize = 0;
  int outlinePixels = 0;
  int wrapPixels = 0;
};

class TextRaster {
 public:
  /// Brings the pictures up to date; false (after logging the reason once) when the font cannot
  /// be used. Nothing is copied or rendered while the inputs stay the same.
  bool update(FontLibrary& fonts, std::string_view text, std::string_view font, int pixelSize, int outlinePixels,
              int wrapPixels);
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
