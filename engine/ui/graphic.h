#pragma once
// Base of everything the UI draws (images, text, icons). A graphic has a colour whose alpha
// the fades drive, can be the target of taps, and carries a tint set by the control that
// owns it (a button shows its pressed state through it).
#include "engine/core/alpha_target.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hauler {

class RectTransform;
class UiPaintContext;

/// Lets a component refuse taps on parts of its object's graphic (transparent corners, holes).
/// The UI asks every such component on the tapped graphic's object.
class RaycastFilter {
 public:
  virtual ~RaycastFilter() = default;
  virtual bool isRaycastLocationValid(Vec2 screenPos) const = 0;
};

inline Color operator*(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

class Graphic : public Component, public AlphaTarget {
 public:
  const Color& color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  float alpha() const override { return color_.a; }
  void setAlpha(float a) override { color_.a = a; }

  /// Multiplies the colour when drawn; owned by the control in charge of this graphic.
  const Color& tint() const { return tint_; }
  void setTint(Color c) { tint_ = c; }
  Color drawColor() const { return color_ * tint_; }

  /// Whether taps can land on this graphic at all.
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  /// A tap inside the rectangle: does this graphic take it? (RaycastFilters are asked too.)
  virtual bool acceptsTapAt(Vec2 /*screenPos*/) const { return true; }
  virtual void paint(UiPaintContext& /*ctx*/) {}

 private:
  Color color_ = Color::white();
  Color tint_ = Color::white();
};

}  // namespace hauler
