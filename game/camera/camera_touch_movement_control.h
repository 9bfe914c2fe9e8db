#pragma once
// Look around the truck by dragging a finger over the camera area: horizontal drags turn
// the rig's yaw, vertical drags its pitch (within limits), and the turn carries on with
// decaying steps after the finger stops or lifts. Only a finger that begins on the camera area
// is adopted, so fingers on the driving controls never turn the camera. The level-fail orbit
// circles slowly and sinks to the lowest pitch. The rig also eases back to its parent's
// origin, and its creation limits how far the main camera draws three layers of small props.
// The right stick of a game controller turns the rig the same way.
#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"

namespace hauler {

class CameraTouchMovementControl : public Component {
 public:
  static inline ::hauler::Instance<CameraTouchMovementControl> Instance;

  static constexpr float kMoveThreshold = 0.01f;
  static constexpr float kYawDecay = 0.95f;
  static constexpr float kPitchDecay = 0.9f;
  static constexpr float kLevelFailFingerMove = 3;
  static constexpr float kLayerCullDistance = 50;
  static constexpr int kCulledLayers[3] = {13, 19, 28};
  /// Stick travel that still reads as centred, and pixels a full stick counts as per frame.
  static constexpr float kStickDeadZone = 0.2f;
  static constexpr float kStickPixelsPerFrame = 12;

  float xDiff = 0, yDiff = 0;
  float xOffset = 0, yOffset = 0;
  float response = 0.1f;
  float yMinLimit = 10;
  float yMaxLimit = 80;
  Vec3 rotationRef{0};
  int rotationFingerId = -1;
  bool StoreFingerID = true;
  bool LevelFailRoateCam = false;
  Vec3 targetPos{0};
  float f_PosLerpSpeed = 2;

  void awake() override;
  void update() override;

 private:
  void apply();
  void levelFailOrbit();
  void followTouches();
  void followStick();
  void easeToOrigin();
  void setCullDistances();
  /// Touch positions with y up, as the drag directions are defined.
  Vec3 upwardPosition(Vec2 screen) const;
};

}  // namespace hauler
