/*
 * Turns pointer events and the interactable flag into a press count and a tint, where disabled
 * wins over pressed and pressed over normal.
 */
#include "engine/ui/button.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_system.h"

namespace hauler {

void Button::setInteractable(bool on) {
  interactable_ = on;
  if (!on) pressed_ = 0;
  refreshTint();
}

Graphic* Button::targetGraphic() const {
  if (Graphic* g = target_.get()) return g;
  return gameObject() ? gameObject()->getComponent<Graphic>() : nullptr;
}

void Button::setTargetGraphic(Graphic* g) {
  // The old graphic returns to white first, because refreshTint reaches only the current target
  // and would leave this one in its last tint.
  if (Graphic* old = targetGraphic()) old->setTint(Color::white());
  target_ = g ? Ref<Graphic>(std::static_pointer_cast<Graphic>(g->shared_from_this())) : Ref<Graphic>();
  refreshTint();
}

void Button::refreshTint() {
  if (Graphic* g = targetGraphic())
    g->setTint(!interactable_ ? disabledColor : isPressed() ? pressedColor : normalColor);
}

void Button::onDisable() {
  pressed_ = 0;
  refreshTint();
}

void Button::onPointerDown(const PointerEvent&) {
  if (!interactable_) return;
  ++pressed_;
  refreshTint();
}

void Button::onPointerUp(const PointerEvent&) {
  // The count may already be 0 if disabling cleared it under a held finger; at -1 the next press
  // would not show.
  if (pressed_ > 0) --pressed_;
  refreshTint();
}

void Button::onPointerClick(const PointerEvent&) {
  if (interactable_ && isActiveAndEnabled()) onClick.invoke();
}

}  // namespace hauler
