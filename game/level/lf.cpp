#include "game/level/lf.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_types.h"
#include "game/level/game_manager.h"
#include "game/level/save_point_handler.h"

namespace hauler {

void LF::awake() { _instance.publish(*this); }

void LF::start() { isCollided = false; }

void LF::onCollisionEnter(const Collision& collision) {
  GameObject* other = collision.gameObject;
  if (!other || !other->compareTag("Ground")) return;
  fail(other->tag());
}

void LF::fixedUpdate() {
  if (transform().position().y < fallLimit) fail("below the world");
}

void LF::fail(std::string_view cause) {
  auto* gm = GameManager::_instance.get();
  if (!gm || gm->isLevelComplete || isCollided) return;
  isCollided = true;
  logInfo("Collided to__", cause, "__ ShowLevelFail");
  auto* handler = SavePointHandler::_instance.get();
  if (handler && handler->lastSavePoint) {
    gm->ShowPrefailPopUp();
  } else {
    logInfo("No SavePoint Collected");
    gm->ShowLevelFailPopUp();
  }
}

}  // namespace hauler
