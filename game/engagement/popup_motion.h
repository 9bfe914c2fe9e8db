#pragma once
// How the framework's popups arrive: the panel drops in from above and settles with a spring.
#include "engine/core/ref.h"

namespace hauler {

class Component;
class GameObject;

/// Places `panel` at its local origin and slides it in from local y = 1000 in 0.4 s.
void slideIn(Component& page, const Ref<GameObject>& panel);
/// Grows `control` from nothing to its size in 0.5 s after `delay` seconds.
void popIn(Component& page, const Ref<GameObject>& control, float delay);
void setShown(const Ref<GameObject>& obj, bool on);

}  // namespace hauler
