// Keyboard shortcuts for the in-game pages, so that a player at a keyboard never has to reach
// for the mouse: Enter or Space closes an instruction panel, Escape closes the topmost page
// (or pauses while driving).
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
  if (!in) return;
  if (in->keyDown(Key::Return) || in->keyDown(Key::Space)) {
    if (open(instruction_1)) {
      HideInstruction_1();
    } else if (open(instruction_2)) {
      HideInstruction_2();
    }
  }
  if (!in->backPressed()) return;
  if (open(pausePage)) {
    ResumeClick();
  } else if (open(preLevelFailPage)) {
    ClosePreLevelPopUp();
  } else if (open(instruction_1)) {
    HideInstruction_1();
  } else if (open(instruction_2)) {
    HideInstruction_2();
  } else if (!open(levelCompletePage) && !open(levelFailPage) && !open(LoadingePanelNew)) {
    PauseClick();
  }
}

}  // namespace hauler
