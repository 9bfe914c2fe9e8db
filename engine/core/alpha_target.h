#pragma once
// Something whose opacity can be faded: a UI graphic or a renderer's material. The tween
// layer fades whichever component on an object implements this.

namespace hauler {

class AlphaTarget {
 public:
  virtual ~AlphaTarget() = default;
  virtual float alpha() const = 0;
  virtual void setAlpha(float a) = 0;
};

}  // namespace hauler
