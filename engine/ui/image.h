#pragma once
// A picture (or a plain coloured rectangle without one) filling its RectTransform.
// Sliced sprites keep their borders at a fixed size, so rounded panels stay round.
//
// Taps on transparent parts can be refused: with alphaHitTestMinimumThreshold above 0, a tap
// counts only where the picture's alpha, sampled bilinearly, reaches the threshold.
#include <memory>

#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"

namespace hauler {

enum class ImageType { Simple, Sliced };

/// Draws a sprite (or a plain rectangle when null) over a rectangle of an element's frame.
void paintSprite(UiPaintContext& ctx, const UiPlacement& placement, const UiRect& rect, const Sprite* sprite,
                 bool sliced, Color color);

class Image : public Graphic {
 public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void setSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }

  ImageType type = ImageType::Simple;
  /// Keep the picture's proportions inside the rectangle (simple images only).
  bool preserveAspect = false;
  /// 0 takes every tap inside the rectangle.
  float alphaHitTestMinimumThreshold = 0;

  /// Alpha of the picture under a screen point; false when there is no picture in memory or the
  /// point is outside it.
  bool alphaAtScreenPoint(Vec2 screenPos, float& alpha) const;
  bool acceptsTapAt(Vec2 screenPos) const override;
  void paint(UiPaintContext& ctx) override;

  /// The part of the rectangle the picture covers (own frame), after keeping proportions.
  UiRect drawnRect(const UiRect& rect) const;

 private:
  std::shared_ptr<Sprite> sprite_;
};

}  // namespace hauler
