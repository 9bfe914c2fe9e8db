/*
 * Remembers the last request and its pictures, so a label can call update() at each paint and
 * reach the cache only after a change.
 */
#include "engine/ui/text_raster.h"

namespace hauler {

bool TextRaster::update(TextCache& cache, FontLibrary& fonts, std::string_view text, std::string_view font,
                        int pixelSize, int outlinePixels, int wrapPixels) {
  TextRasterKey& key = key_;
  if (valid_ && key.text == text && key.font == font && key.pixelSize == pixelSize &&
      key.outlinePixels == outlinePixels && key.wrapPixels == wrapPixels)
    return !pictures_.failed;
  key.text = text;
  key.font = font;
  key.pixelSize = pixelSize;
  key.outlinePixels = outlinePixels;
  key.wrapPixels = wrapPixels;
  valid_ = true;
  ++changes_;
  // Copies the shared pointers, which keeps the cache from treating these pictures as idle.
  pictures_ = cache.pictures(fonts, key);
  return !pictures_.failed;
}

}  // namespace hauler
