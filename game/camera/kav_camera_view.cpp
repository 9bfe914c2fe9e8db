/*
 * Cycles the camera through long, driver and default views, one step for each CameraChange. A step
 * cancels the camera's running move, then tweens its local position to the new view; the driver
 * view also tilts camPivot and brings up its pictures when the move ends, and the other two take
 * them down. start must record the default pose before the first change, and the button listener
 * registered there is removed in onDestroy.
 */
#include "game/camera/kav_camera_view.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/driving_controls.h"
#include "game/level/game_manager.h"
#include "game/level/player_manager.h"
#include "game/level/trailer_trigger.h"

namespace hauler {

namespace {
constexpr const char* kEnableDriverImage = "EnableDriverImage";

void show(const Ref<GameObject>& obj, bool on) {
  if (GameObject* o = obj.get()) o->setActive(on);
}
}  // namespace

void KavCameraView::awake() { _instance.publish(*this); }

void KavCameraView::start() {
  defaultPosition = transform().localPosition();
  defaultRotation = transform().localEulerAngles();
  listenToCameraButton();
}

void KavCameraView::listenToCameraButton() {
  auto* controls = engine().findObjectOfType<DrivingControls>(true);
  if (!controls) return;
  // The listener holds a Ref and looks the view up at each press, so it does not rely on a
  // captured this pointer.
  auto self = Ref<KavCameraView>(std::static_pointer_cast<KavCameraView>(shared_from_this()));
  buttonListener_ = controls->addCameraButtonListener([self] {
    if (auto* view = self.get(); view && view->isActiveAndEnabled()) view->CameraChange();
  });
}

void KavCameraView::onDestroy() {
  // An id of 0 means no listener was registered, so there is nothing to remove.
  if (buttonListener_ == 0) return;
  if (auto* controls = engine().findObjectOfType<DrivingControls>(true)) controls->removeListener(buttonListener_);
}

void KavCameraView::CameraChange() {
  ++camIndex;
  logInfo("camIndex__", camIndex);
  // Wrapping to 1 keeps the cycle at 1, 2, 3: after the default view at 3, the next press makes 4
  // and so gives the long view. The log line above still shows the 4.
  if (camIndex >= 4) camIndex = 1;
  // A press during a move starts the next move from where the camera is now.
  tweens(*this).cancel(*gameObject());
  switch (camIndex) {
    case 1:
      LongViewCamera();
      break;
    case 2:
      DriverCamera();
      break;
    default:
      DefaultCamera();
      break;
  }
}

void KavCameraView::DefaultCamera() {
  logInfo("Default");
  auto& tw = tweens(*this);
  const auto* trailer = TrailerTrigger::_instance.get();
  if (trailer && trailer->trailerAttached) {
    tw.moveLocal(*gameObject(), kTrailerViewPosition, kSwitchTime).setEase(Ease::Linear);
  } else {
    tw.moveLocal(*gameObject(), defaultPosition, kSwitchTime).setEase(Ease::Linear);
    tw.rotateLocal(*gameObject(), defaultRotation, kSwitchTime).setEase(Ease::Linear);
  }
  DisableDriverImage();
}

void KavCameraView::LongViewCamera() {
  logInfo("LongView");
  // The long view keeps the camera's current orientation; only its place changes.
  if (GameObject* marker = longViewPos.get())
    tweens(*this).moveLocal(*gameObject(), marker->transform().localPosition(), kSwitchTime).setEase(Ease::Linear);
  DisableDriverImage();
}

void KavCameraView::DriverCamera() {
  logInfo("DriverMode");
  auto& tw = tweens(*this);
  if (GameObject* marker = driverViewPos.get()) {
    // The marker's local position is used as the camera's own, so both need the same parent space.
    // The position glides over kSwitchTime, while the rotation below is set at once.
    tw.moveLocal(*gameObject(), marker->transform().localPosition(), kSwitchTime).setEase(Ease::Linear);
    transform().setRotation(marker->transform().rotation());
  }
  if (GameObject* pivot = camPivot.get())
    tw.rotateLocal(*pivot, Vec3{kDriverPivotTilt, 0, 0}, kSwitchTime).setEase(Ease::Linear);
  // Delayed by the move's length so the pictures come up on arrival; the name lets
  // DisableDriverImage cancel the call.
  invoke(kEnableDriverImage, kSwitchTime, [this] { EnableDriverImage(); });
}

void KavCameraView::EnableDriverImage() { showDriverPictures(true); }

void KavCameraView::DisableDriverImage() {
  // A quick press past the driver view must not bring its pictures up over another view.
  cancelInvoke(kEnableDriverImage);
  showDriverPictures(false);
}

void KavCameraView::showDriverPictures(bool on) {
  show(driverModeImg, on);
  if (auto* player = PlayerManager::_instance.get()) show(player->mirror, on);
  if (auto* gm = GameManager::_instance.get()) show(gm->leftMirror, on);
}

}  // namespace hauler
