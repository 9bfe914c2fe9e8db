/*
 * Fades the alpha of a Text or Image through tweens and named delayed calls. onEnable clears what
 * is pending, hides the graphic and schedules FadeIn; with loop set, FadeIn and FadeOut then
 * schedule each other.
 */
#include "game/camera/cross_fade.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace hauler {

namespace {
template <class T>
Ref<T> refTo(T* c) {
  return c ? Ref<T>(std::static_pointer_cast<T>(c->shared_from_this())) : Ref<T>();
}
}  // namespace

void CrossFade::awake() {
  thisImg = refTo(gameObject()->getComponent<Image>());
  thisText = refTo(gameObject()->getComponent<Text>());
}

Graphic* CrossFade::graphic() const {
  if (Text* t = thisText.get()) return t;
  return thisImg.get();
}

void CrossFade::fadeTo(float alpha) {
  if (Graphic* g = graphic()) tweens(*this).alpha(*g, alpha, duration).setIgnoreTimeScale();
}

void CrossFade::onEnable() {
  // Calls left from an earlier showing would run a second pulse alongside this one.
  cancelInvoke();
  invoke("FadeIn", delayTime, [this] { FadeIn(); });
  if (Graphic* g = graphic()) {
    // The fade to 1 begun by onDisable may still be running and would overwrite the zero alpha.
    tweens(*this).cancel(*gameObject());
    g->setAlpha(0);
  }
}

void CrossFade::FadeIn() {
  fadeTo(1);
  // waitTime counts from the start of the fade-in: with a duration of 0.5 and a waitTime of 1, the
  // fade-out starts 0.5 seconds after full alpha and the pulse repeats every 1.5.
  if (loop) invoke("FadeOut", waitTime, [this] { FadeOut(); });
}

void CrossFade::FadeOut() {
  fadeTo(0);
  invoke("FadeIn", duration, [this] { FadeIn(); });
}

void CrossFade::onDisable() { fadeTo(1); }

}  // namespace hauler
