/*
 * Turns a ground contact or a fall into a single failure of the attempt. onCollisionEnter and
 * fixedUpdate both report to fail, which sets the shared flag, plays the crash effects and picks
 * the page to open.
 */
#include "game/level/lf.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_types.h"
#include "engine/vehicle/follow_camera.h"
#include "game/frontend/audio_clip_manager.h"
#include "game/level/game_manager.h"
#include "game/level/save_point_handler.h"

namespace hauler {

namespace {
constexpr int kCrashSlot = 7;
constexpr float kCrashShake = 0.45f;
constexpr float kCrashShakeSeconds = 0.7f;
}  // namespace

void LF::awake() { _instance.publish(*this); }

// Clears the flag shared by the sensors, so an attempt that begins with a scene load does not
// inherit the last crash.
void LF::start() { isCollided = false; }

void LF::onCollisionEnter(const Collision& collision) {
  GameObject* other = collision.gameObject;
  if (!other || !other->compareTag("Ground")) return;
  fail(other->tag());
}

// Reports again on each physics step while the body stays below the limit; the flag in fail turns
// the repeats away. With the default of -20, a height of -20 still passes and -20.1 fails.
void LF::fixedUpdate() {
  if (transform().position().y < fallLimit) fail("below the world");
}

void LF::fail(std::string_view cause) {
  auto* gm = GameManager::_instance.get();
  // Without a GameManager this returns before the flag is set, so a later contact can still count.
  if (!gm || gm->isLevelComplete || isCollided) return;
  isCollided = true;
  logInfo("Collided to__", cause, "__ ShowLevelFail");
  // The player hears and feels the crash before the page comes up.
  playSound(engine(), kCrashSlot);
  if (auto* camera = gm->followCamera.get()) camera->shake(kCrashShake, kCrashShakeSeconds);
  auto* handler = SavePointHandler::_instance.get();
  if (handler && handler->lastSavePoint) {
    gm->ShowPrefailPopUp();
  } else {
    logInfo("No SavePoint Collected");
    gm->ShowLevelFailPopUp();
  }
}

}  // namespace hauler
