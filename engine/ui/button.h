#pragma once
// A pressable control. A click (finger down and up on it) runs onClick while it is
// interactable; its graphic shows normal, pressed and disabled tints. Pressing it makes it the
// selected control.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/click_event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"

namespace hauler {

class Button : public Component, public PointerHandler {
 public:
  ClickEvent onClick;
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  /// A finger is down on it.
  bool isPressed() const { return pressed_ > 0; }

  /// The graphic that shows its state: the one set here, else the first graphic on its object.
  Graphic* targetGraphic() const;
  void setTargetGraphic(Graphic* g);

  void onEnable() override { refreshTint(); }
  void onDisable() override;
  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  void onPointerClick(const PointerEvent& e) override;

 private:
  void refreshTint();
  bool interactable_ = true;
  int pressed_ = 0;  // fingers down on it
  Ref<Graphic> target_;
};

}  // namespace hauler
