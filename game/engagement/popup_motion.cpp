/*
 * Places popup parts in their starting state and hands them to the tween system, which is looked
 * up through the page's engine. Empty references are skipped, so a scene may leave parts unset.
 */
#include "game/engagement/popup_motion.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_system.h"

namespace hauler {

void slideIn(Component& page, const Ref<GameObject>& panel) {
  GameObject* p = panel.get();
  if (!p) return;
  // Set before the tween so that x and z are right, since only y is animated, and so that the
  // panel is in place even without a tween system.
  p->transform().setLocalPosition({0, 0, 0});
  if (auto* tweens = page.engine().get<TweenSystem>())
    tweens->moveLocalY(*p, 0, 0.4f).setFrom(1000.0f).setEase(Ease::Spring);
}

void popIn(Component& page, const Ref<GameObject>& control, float delay) {
  GameObject* c = control.get();
  if (!c) return;
  // Its size is scale 1: the layout gives it its rectangle.
  if (auto* tweens = page.engine().get<TweenSystem>()) tweens->cancel(*c);
  // An earlier tween is cancelled first, as it could overwrite this zero scale.
  c->transform().setLocalScale({0, 0, 1});
  if (auto* tweens = page.engine().get<TweenSystem>())
    tweens->scale(*c, {1, 1, 1}, 0.5f).setDelay(delay).setEase(Ease::Spring);
}

void setShown(const Ref<GameObject>& obj, bool on) {
  if (auto* o = obj.get()) o->setActive(on);
}

}  // namespace hauler
