/*
 * Polls the input system every update and presses pause on the player's behalf when focus is lost
 * during a drive.
 */
#include "game/camera/pause_on_focus_loss.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "game/level/game_manager.h"

namespace hauler {

bool PauseOnFocusLoss::playing() {
  const GameManager* gm = GameManager::_instance.get();
  if (!gm || gm->isLevelComplete || gm->isPreLevelFail || gm->isLevelFail) return false;
  const GameObject* page = gm->pausePage.get();
  return !page || !page->activeSelf();
}

void PauseOnFocusLoss::update() {
  const InputSystem* in = engine().get<InputSystem>();
  if (!in || !in->focusLost() || !playing() || engine().time().timeScale() == 0) return;
  // The manager needs no null check here, because playing() returns false without one.
  GameManager::_instance.get()->PauseClick();
}

}  // namespace hauler
