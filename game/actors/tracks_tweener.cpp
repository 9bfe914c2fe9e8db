/*
 * Each time the panel is enabled, onEnable goes through five lists and gives every filled slot a
 * delayed tween from an offset or zero scale to its recorded home. The delays are worked out up
 * front, so the stagger needs no per-frame code.
 */
#include "game/actors/tracks_tweener.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween_system.h"

namespace hauler {

namespace {
constexpr float kDuration = 0.5f;
}

const Trackstweener::Home& Trackstweener::home(GameObject& o) {
  for (const Home& h : homes_)
    if (h.object == &o) return h;
  // May move the vector's storage, so a returned reference holds only until the next new object is
  // recorded; callers copy or use it at once.
  homes_.push_back({&o, o.transform().position(), o.transform().localScale()});
  return homes_.back();
}

void Trackstweener::moveAxis(GameObject& o, int axis, float offset, float delay) {
  const Vec3 to = home(o).position;
  Vec3 from = to;
  // With a home x of 300 and an offset of -500, the element starts at -200.
  from[axis] += offset;
  tweens(*this).move(o, to, kDuration).setFrom(from).setDelay(delay);
}

void Trackstweener::onEnable() {
  const float v = static_cast<float>(val);
  // With three drops at 0.2, 0.3 and 0.4 s, the first left-hand entry starts at 0.5 s.
  float d = 0.2f;
  // One delay runs on from the drops into the left-hand entries; an empty slot still counts.
  for (const auto& r : movefrom_obj) {
    if (auto* o = r.get()) moveAxis(*o, 1, v, d);
    d += 0.1f;
  }
  for (const auto& r : fromLeft_obj) {
    if (auto* o = r.get()) moveAxis(*o, 0, -v, d);
    d += 0.1f;
  }
  float s = 0.8f;
  for (const auto& r : scalefrom_obj) {
    if (auto* o = r.get())
      tweens(*this).scale(*o, home(*o).scale, kDuration).setFrom(Vec3{0}).setDelay(s).setEase(Ease::OutBack);
    else
      logWarning("Trackstweener on '", gameObject()->name(), "': empty slot in scalefrom_obj");
    s += 0.1f;
  }
  float u = 1.2f;
  for (const auto& r : fromDown_obj) {
    if (auto* o = r.get()) {
      const Vec3 p = o->transform().localPosition();
      logInfo(o->name(), " :a: (", p.x, ", ", p.y, ", ", p.z, ")");
      moveAxis(*o, 1, -v, u);
    } else {
      logWarning("Trackstweener on '", gameObject()->name(), "': empty slot in fromDown_obj");
    }
    u += 0.1f;
  }
  float w = 0.6f;
  for (const auto& r : fromRight_obj) {
    if (auto* o = r.get()) moveAxis(*o, 0, 1000.0f, w);
    w += 0.2f;
  }
}

}  // namespace hauler
