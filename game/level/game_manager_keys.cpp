// Enter or Space closes an open instruction panel, as its close button does, so that a player
// at a keyboard need not reach for the mouse. (The back key has a component of its own.)
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "game/level/game_manager.h"

namespace hauler {

namespace {
bool open(const Ref<GameObject>& page) { return page && page->activeInHierarchy(); }
}  // namespace

void GameManager::handlePageKeys() {
  const auto* in = engine().get<InputSystem>();
  if (!in || !(in->keyDown(Key::Return) || in->keyDown(Key::Space))) return;
  if (open(instruction_1)) {
    HideInstruction_1();
  } else if (open(instruction_2)) {
    HideInstruction_2();
  }
}

}  // namespace hauler
