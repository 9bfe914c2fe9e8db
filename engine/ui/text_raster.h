#pragma once
// The pictures of one piece of text (glyphs and, if asked, their outline), looked up again only
// when the text, font, size, outline or wrap width change; the pictures themselves come from
// the UI's shared TextCache. Colours are applied when drawing, so colour changes and fades cost
// nothing.
#include <memory>
#include <string_view>

#include "engine/ui/text_cache.h"

namespace hauler {

class TextRaster {
 public:
  /// Brings the pictures up to date; false when the font cannot be used. Nothing is copied or
  /// looked up while the inputs stay the same.
  bool update(TextCache& cache, FontLibrary& fonts, std::string_view text, std::string_view font, int pixelSize,
              int outlinePixels, int wrapPixels);
  const std::shared_ptr<UiTexture>& fill() const { return pictures_.fill; }
  const std::shared_ptr<UiTexture>& outline() const { return pictures_.outline; }
  /// How many times the pictures changed (a new text, font or size).
  int changeCount() const { return changes_; }

 private:
  TextRasterKey key_;
  bool valid_ = false;
  TextPictures pictures_;
  int changes_ = 0;
};

}  // namespace hauler
