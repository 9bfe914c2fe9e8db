#pragma once
// Tells whether a UI element is being held down: by how many fingers, and since when.
// Pedals and steering buttons drive for as long as they are held.
#include "engine/core/component.h"
#include "engine/ui/pointer_handler.h"

namespace hauler {

class HoldButton : public Component, public PointerHandler {
 public:
  bool held() const { return fingers_ > 0; }
  int fingers() const { return fingers_; }

  void onPointerDown(const PointerEvent&) override { ++fingers_; }
  void onPointerUp(const PointerEvent&) override {
    if (fingers_ > 0) --fingers_;
  }
  // A hidden control cannot be released by its finger any more.
  void onDisable() override { fingers_ = 0; }

 private:
  int fingers_ = 0;
};

}  // namespace hauler
