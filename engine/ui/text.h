#pragma once
// A text label. Sizes are in canvas units, so a label keeps its look at any screen size; it
// is rasterised at the screen's pixel size for sharp glyphs. An outline or a drop shadow keeps
// it readable over the 3D view.
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_raster.h"

namespace hauler {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void setText(std::string t) { text_ = std::move(t); }

  int fontSize = 32;
  /// Font family (see FontLibrary).
  std::string font = "Lato-Bold";
  TextAnchor alignment = TextAnchor::MiddleCenter;
  /// Break lines at the rectangle's width.
  bool wrap = false;
  /// Shrink a text wider or taller than its rectangle until it fits.
  bool shrinkToFit = true;
  /// Outline thickness in canvas units; 0 for none.
  float outlineWidth = 0;
  Color outlineColor{0, 0, 0, 0.85f};
  /// Drop shadow offset in canvas units (y up); (0, 0) for none.
  Vec2 shadowOffset{0, 0};
  Color shadowColor{0, 0, 0, 0.5f};

  void paint(UiPaintContext& ctx) override;
  const TextRaster& raster() const { return raster_; }

 private:
  std::string text_;
  TextRaster raster_;
};

/// An icon of the icon font, by name ("lock", "star", "cog", "play", "pause", "home").
class Icon : public Text {
 public:
  Icon();
  const std::string& icon() const { return icon_; }
  /// Unknown names show nothing and log a warning.
  void setIcon(std::string name);

 private:
  std::string icon_;
};

}  // namespace hauler
