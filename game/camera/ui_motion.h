#pragma once
// Motion that makes pages feel alive: rows of controls sliding in or popping up each time
// their panel is shown, pressed controls shrinking, and elements pulsing.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/pointer_handler.h"

namespace hauler {

class GameObject;

/// Slides its controls in from one side, one after another, each time it is shown.
class MoveUI : public Component {
 public:
  enum class TweenType { movable = 0 };
  enum class MoveAxis { X = 0, Y = 1 };
  static constexpr float kQueueDelay = 0.2f;

  TweenType tweenTypee = TweenType::movable;
  MoveAxis axis = MoveAxis::X;
  int fromX = 0;
  int fromY = 0;
  float time = 0.5f;
  std::vector<Ref<GameObject>> button;
  Ease easetype = Ease::InQuad;

  void TweenIn();
  void awake() override;
  void onEnable() override { TweenIn(); }
  void onDisable() override;

 private:
  std::vector<Vec3> homes_;  // each control's own place, taken when created
};

/// Pops its controls up from nothing, one after another, each time it is shown.
class ScaleUI : public Component {
 public:
  std::vector<Ref<GameObject>> buttons;
  float time = 0.5f;
  float delay = 1;
  float buttonQueDelay = 0.2f;
  Ease easetype = Ease::OutBack;

  void awake() override;
  void onEnable() override;

 private:
  std::vector<Vec3> sizes_;  // each control's own scale, taken when created
};

/// Shrinks a pressed control to 90 % and snaps it back when released, also while paused.
class ButtonAnimation : public Component, public PointerHandler {
 public:
  static constexpr float kPressedScale = 0.9f;
  static constexpr float kPressTime = 0.1f;

  Ease effectType = Ease::InQuad;
  bool _pressed = false;
  bool mb_btnDown = false;

  void ButtonDownAnim();
  void ButtonUpAnim();
  void update() override;
  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;

 private:
  /// Tweens the scale; only its own last tween is replaced, so a row's slide goes on.
  void scaleTo(float xy, float seconds);
  TweenId press_ = 0;
};

/// Grows and shrinks its element without end.
class PingPong : public Component {
 public:
  float X = 1.3f;
  float Y = 1.3f;
  float time = 0.3f;
  Ease effectType = Ease::InQuad;

  void start() override;
};

}  // namespace hauler
