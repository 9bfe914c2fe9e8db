#include "engine/ui/text_raster.h"

#include "engine/core/log.h"
#include "engine/ui/font_library.h"

namespace hauler {

bool TextRaster::update(FontLibrary& fonts, std::string_view text, std::string_view font, int pixelSize,
                        int outlinePixels, int wrapPixels) {
  TextRasterKey& key = key_;
  if (valid_ && key.text == text && key.font == font && key.pixelSize == pixelSize &&
      key.outlinePixels == outlinePixels && key.wrapPixels == wrapPixels)
    return !failed_;
  key.text = text;
  key.font = font;
  key.pixelSize = pixelSize;
  key.outlinePixels = outlinePixels;
  key.wrapPixels = wrapPixels;
  valid_ = true;
  fill_.reset();
  outline_.reset();
  ++renders_;
  try {
    GlyphRaster r;
    fonts.render(key.font, key.pixelSize, 0, key.text, key.wrapPixels, r);
    if (r.width > 0) fill_ = makeTexture(r.width, r.height, std::move(r.rgba), key.text);
    if (key.outlinePixels > 0 && fill_) {
      GlyphRaster o;
      fonts.render(key.font, key.pixelSize, key.outlinePixels, key.text, key.wrapPixels, o);
      if (o.width > 0) outline_ = makeTexture(o.width, o.height, std::move(o.rgba), key.text + " (outline)");
    }
    failed_ = false;
  } catch (const std::exception& e) {
    if (!failed_) logError("text '", key.text, "': ", e.what());
    failed_ = true;
  }
  return !failed_;
}

}  // namespace hauler
