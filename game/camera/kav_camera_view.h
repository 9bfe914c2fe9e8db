#pragma once
// The in-game camera's three views, chosen in turn by the camera button: a long view, a
// driver view from the cab (the pivot tilts, and half a second later the driver overlay and
// the mirror pictures appear) and the default view. Each switch is a short linear move of the
// camera, relative to its parent, to a marker placed in the scene. Views never affect play.
#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace hauler {

class GameObject;

class KavCameraView : public Component {
 public:
  static inline Instance<KavCameraView> _instance;

  /// Seconds each view change takes; the driver pictures appear after the same time.
  static constexpr float kSwitchTime = 0.5f;
  /// Default view's place while a trailer is hitched: farther back, so the trailer fits.
  static constexpr Vec3 kTrailerViewPosition{0, 0, -12};
  /// Tilt of the pivot in the driver view (degrees, about its x axis).
  static constexpr float kDriverPivotTilt = 15;

  int camIndex = 0;
  Vec3 defaultPosition{0};
  Vec3 defaultRotation{0};
  // Scene data.
  Ref<GameObject> longViewPos;
  Ref<GameObject> driverViewPos;
  Ref<GameObject> driverModeImg;
  Ref<GameObject> camPivot;

  void CameraChange();
  void DefaultCamera();
  void LongViewCamera();
  void DriverCamera();
  void EnableDriverImage();
  void DisableDriverImage();

  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  void showDriverPictures(bool on);
  void listenToCameraButton();
  int buttonListener_ = 0;
};

}  // namespace hauler
