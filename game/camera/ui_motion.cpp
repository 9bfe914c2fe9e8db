/*
 * Runs UI motion through the tween system. The row classes record each control's resting place or
 * scale in awake and tween back to that record on every enable, so an interrupted run doesn't
 * change where the next one ends.
 */
#include "game/camera/ui_motion.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween_system.h"

namespace hauler {

void MoveUI::awake() {
  homes_.clear();
  // An empty reference still takes a slot, which keeps homes_ and button matched by index.
  for (const auto& b : button) homes_.push_back(b.get() ? b->transform().localPosition() : Vec3{0});
}

void MoveUI::TweenIn() {
  if (tweenTypee != TweenType::movable) return;
  auto& tw = tweens(*this);
  for (std::size_t i = 0; i < button.size() && i < homes_.size(); ++i) {
    GameObject* b = button[i].get();
    if (!b) continue;
    // Stops a tween left from an earlier showing before it can compete with the new one.
    tw.cancel(*b);
    const bool alongX = axis == MoveAxis::X;
    const float home = alongX ? homes_[i].x : homes_[i].y;
    const float from = static_cast<float>(alongX ? fromX : fromY);
    Tween t = alongX ? tw.moveLocalX(*b, home, time) : tw.moveLocalY(*b, home, time);
    // The first control waits 0.2 s and the third 0.6 s, since the count starts at one.
    t.setFrom(from).setDelay(static_cast<float>(i + 1) * kQueueDelay).setEase(easetype);
  }
}

void MoveUI::onDisable() {
  logInfo("MoveUI hidden: ", gameObject()->name());
  if (tweenTypee != TweenType::movable || axis != MoveAxis::X) return;
  logInfo("axisIs", "X");
  if (GameObject* first = button.empty() ? nullptr : button.front().get())
    first->transform().setLocalPosition({0, static_cast<float>(fromY), 0});
}

void ScaleUI::awake() {
  sizes_.clear();
  for (const auto& b : buttons) sizes_.push_back(b.get() ? b->transform().localScale() : Vec3{1});
}

void ScaleUI::onEnable() {
  auto& tw = tweens(*this);
  for (std::size_t i = 0; i < buttons.size() && i < sizes_.size(); ++i) {
    GameObject* b = buttons[i].get();
    if (!b) continue;
    tw.cancel(*b);
    // With the default values the first control waits (1 + 0) * 0.2 = 0.2 s and the third (1 + 2)
    // * 0.2 = 0.6 s.
    tw.scale(*b, sizes_[i], time)
        .setFrom(Vec3{0, 0, sizes_[i].z})
        .setDelay((delay + static_cast<float>(i)) * buttonQueDelay)
        .setEase(easetype);
  }
}

void ButtonAnimation::onPointerDown(const PointerEvent& /*e*/) { _pressed = true; }
void ButtonAnimation::onPointerUp(const PointerEvent& /*e*/) { _pressed = false; }

void ButtonAnimation::update() {
  // Comparing the two flags starts one tween per change, however long the finger stays down. A
  // press and release between two updates starts none.
  if (_pressed && !mb_btnDown)
    ButtonDownAnim();
  else if (!_pressed && mb_btnDown)
    ButtonUpAnim();
}

void ButtonAnimation::ButtonDownAnim() {
  mb_btnDown = true;
  scaleTo(kPressedScale, kPressTime);
}

void ButtonAnimation::ButtonUpAnim() {
  mb_btnDown = false;
  scaleTo(1, 0);
}

void ButtonAnimation::scaleTo(float xy, float seconds) {
  auto& tw = tweens(*this);
  if (press_ != 0) tw.cancel(press_);
  const float z = transform().localScale().z;
  press_ = tw.scale(*gameObject(), {xy, xy, z}, seconds).setEase(effectType).setIgnoreTimeScale().id();
}

void PingPong::start() {
  const Vec3 s = transform().localScale();
  // The target is relative to the scale at start: with a factor of 1.3, an element at 2 pulses
  // between 2 and 2.6.
  tweens(*this).scale(*gameObject(), {s.x * X, s.y * Y, s.z}, time).setEase(effectType).setLoopPingPong();
}

}  // namespace hauler
