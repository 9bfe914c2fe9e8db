#pragma once
// The chase camera: each frame (after every update) it places its own object behind the
// player's vehicle in the current view. It follows the vehicle's pose blended between physics
// steps and turns with an exponential ease, so it moves smoothly at any frame rate.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace hauler {

class GameObject;

struct CameraView {
  std::string name;
  /// Camera place relative to the vehicle, in its heading's axes (x right, y up, z forward).
  Vec3 offset{0, 4, -12};
  /// The camera looks at this height above the vehicle's origin.
  float lookAtHeight = 1.5f;
  /// How quickly the view swings round behind the vehicle, per second; higher is stiffer.
  float damping = 4;
};

class FollowCamera : public Component {
 public:
  FollowCamera();

  /// Chase, long and top views unless scene data gives others.
  std::vector<CameraView> views;
  /// The vehicle followed (scene field "playerVehicle").
  Ref<GameObject> target;

  void setPlayerVehicle(GameObject* vehicle);
  GameObject* playerVehicle() const { return target.get(); }

  int currentView() const { return view_; }
  /// Picks a view by index (clamped); the camera eases into it.
  void setView(int index);
  /// The next view, wrapping round after the last.
  void nextView();
  /// Jumps straight to the current view at the next frame instead of easing.
  void snap() { snap_ = true; }
  /// Shakes the view for `seconds`, up to `amplitude` metres, dying away (a crash). The same
  /// call gives the same shake every time.
  void shake(float amplitude, float seconds);
  bool shaking() const { return shakeLeft_ > 0; }

  void lateUpdate() override;

 private:
  int view_ = 0;
  bool snap_ = true;
  Vec3 heading_{0, 0, 1};
  Vec3 eye_{0};
  float shakeAmplitude_ = 0;
  float shakeLength_ = 0;
  float shakeLeft_ = 0;
};

}  // namespace hauler
