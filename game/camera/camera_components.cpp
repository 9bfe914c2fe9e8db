/*
 * Makes the camera, HUD, minimap and UI-motion components known by name to the ComponentRegistry,
 * tying text keys to C++ members. registerCameraComponents hands one registry to four helpers,
 * each adding its own group without reading what another added. Plain members are bound directly,
 * while a value that needs checking goes through a setter that throws SceneDataError on bad data.
 * registerCameraActions separately adds the action that UI events can call by name.
 */
#include "game/camera/camera_components.h"

#include <string>

#include "engine/audio/audio_clip_codec.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_actions.h"
#include "game/camera/alpha_button_click_mask.h"
#include "game/camera/camera_touch_movement_control.h"
#include "game/camera/controlls_sound.h"
#include "game/camera/cross_fade.h"
#include "game/camera/full_screen_controller.h"
#include "game/camera/hud_layout.h"
#include "game/camera/kav_camera_view.h"
#include "game/camera/level_map_marks.h"
#include "game/camera/main_gui.h"
#include "game/camera/map_followers.h"
#include "game/camera/mini_map_controller.h"
#include "game/camera/pause_on_focus_loss.h"
#include "game/camera/touch_region.h"
#include "game/camera/ui_motion.h"

namespace hauler {

namespace {

template <class E>
E enumValue(int v, int count, const char* what) {
  // The check comes before the cast because static_cast does not reject a number that matches no
  // enumerator. With a count of 2, the values 0 and 1 pass, while 2 or -1 throws. The enumerators
  // must be numbered from 0 without holes.
  if (v < 0 || v >= count) throw SceneDataError(std::string(what) + " must be 0 to " + std::to_string(count - 1));
  return static_cast<E>(v);
}

void registerViews(ComponentRegistry& r) {
  r.add<KavCameraView>("KavCameraView")
      .field("longViewPos", &KavCameraView::longViewPos)
      .field("driverViewPos", &KavCameraView::driverViewPos)
      .field("driverModeImg", &KavCameraView::driverModeImg)
      .field("camPivot", &KavCameraView::camPivot);
  // Only tuning values are bound here. The drag's working state (offsets, finger id, reference
  // point) and targetPos are left out, so they start from the defaults in the class.
  r.add<CameraTouchMovementControl>("CameraTouchMovementControl")
      .field("response", &CameraTouchMovementControl::response)
      .field("yMinLimit", &CameraTouchMovementControl::yMinLimit)
      .field("yMaxLimit", &CameraTouchMovementControl::yMaxLimit)
      .field("LevelFailRoateCam", &CameraTouchMovementControl::LevelFailRoateCam)
      .field("f_PosLerpSpeed", &CameraTouchMovementControl::f_PosLerpSpeed);
  r.add<TouchRegion>("TouchRegion");
}

void registerLayout(ComponentRegistry& r) {
  // Order matters in these lists: a stacked control is placed clear of those before it, and
  // followers pair with leaders by index, so the third follower moves with the third leader. A
  // leader must also stand in one of the six control or panel lists, or its follower is not moved.
  r.add<HudLayout>("HudLayout")
      .field("bottomUp", &HudLayout::bottomUp)
      .field("topDown", &HudLayout::topDown)
      .field("bannerSpace", &HudLayout::bannerSpace)
      .field("bottomExtras", &HudLayout::bottomExtras)
      .field("topExtras", &HudLayout::topExtras)
      .field("panels", &HudLayout::panels)
      .field("topPanels", &HudLayout::topPanels)
      .field("followers", &HudLayout::followers)
      .field("leaders", &HudLayout::leaders)
      .field("gap", &HudLayout::gap);
}

void registerMap(ComponentRegistry& r) {
  r.add<Minimap>("Minimap").field("player", &Minimap::player);
  r.add<FollowPlayerCam>("FollowPlayerCam");
  r.add<MiniMapController>("MiniMapController").field("mapCamera", &MiniMapController::mapCamera);
  r.add<MakeMapObject>("MakeMapObject").field("image", &MakeMapObject::image);
  r.add<LevelMapMarks>("LevelMapMarks")
      .field("trailerIcon", &LevelMapMarks::trailerIcon)
      .field("savePointIcon", &LevelMapMarks::savePointIcon)
      .field("finishIcon", &LevelMapMarks::finishIcon);
}

void registerMotion(ComponentRegistry& r) {
  // The scene gives axis as a number but the member is an enum, so it goes through enumValue,
  // which lets only 0 and 1 reach it.
  r.add<MoveUI>("MoveUI")
      .property<int>("axis", [](MoveUI& m, const int& v) { m.axis = enumValue<MoveUI::MoveAxis>(v, 2, "axis"); })
      .field("fromX", &MoveUI::fromX)
      .field("fromY", &MoveUI::fromY)
      .field("time", &MoveUI::time)
      .field("button", &MoveUI::button)
      .field("easetype", &MoveUI::easetype);
  r.add<ScaleUI>("ScaleUI")
      .field("buttons", &ScaleUI::buttons)
      .field("time", &ScaleUI::time)
      .field("delay", &ScaleUI::delay)
      .field("buttonQueDelay", &ScaleUI::buttonQueDelay)
      .field("easetype", &ScaleUI::easetype);
  r.add<CrossFade>("CrossFade")
      .field("duration", &CrossFade::duration)
      .field("delayTime", &CrossFade::delayTime)
      .field("waitTime", &CrossFade::waitTime)
      .field("loop", &CrossFade::loop);
  r.add<ButtonAnimation>("ButtonAnimation").field("effectType", &ButtonAnimation::effectType);
  r.add<PingPong>("PingPong")
      .field("X", &PingPong::X)
      .field("Y", &PingPong::Y)
      .field("time", &PingPong::time)
      .field("effectType", &PingPong::effectType);
  r.add<AlphaButtonClickMask>("AlphaButtonClickMask");
  // A press outside reverse puts myClip on the mySound source, replacing whatever clip that source
  // held.
  r.add<ControllsSound>("ControllsSound")
      .field("mySound", &ControllsSound::mySound)
      .field("myClip", &ControllsSound::myClip);
  r.add<FullScreenController>("FullScreenController");
  r.add<PauseOnFocusLoss>("PauseOnFocusLoss");
  r.add<MainGui>("MainGui");
}

}  // namespace

void registerCameraComponents(ComponentRegistry& r) {
  registerViews(r);
  registerLayout(r);
  registerMap(r);
  registerMotion(r);
}

void registerCameraActions(UiActions& a) {
  // KavCameraView also calls CameraChange from its DrivingControls listener, so a change to that
  // method affects both routes.
  a.add<KavCameraView>("KavCameraView", "CameraChange", &KavCameraView::CameraChange);
}

}  // namespace hauler
