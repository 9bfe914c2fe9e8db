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
  auto* gm = GameManager::_instance.get();
  if (!other || !other->compareTag("Ground") || !gm || gm->isLevelComplete) return;
  if (isCollided) return;
  isCollided = true;
  logInfo("Collided to__", other->tag(), "__ ShowLevelFail");
  auto* handler = SavePointHandler::_instance.get();
  if (handler && handler->lastSavePoint) {
    gm->ShowPrefailPopUp();
  } else {
    logInfo("No SavePoint Collected");
    gm->ShowLevelFailPopUp();
  }
}

}  // namespace hauler
