/*
 * Picks one truck picture and one level picture on start and writes the stored coin total.
 * Pictures are only ever turned on here, so the scene must keep them hidden at first.
 */
#include "game/level/game_manager_ui.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/core/game_enum.h"
#include "game/core/prefs.h"
#include "game/core/scene_handover.h"
#include "game/level/game_manager.h"

namespace hauler {

namespace {

void showElement(const std::vector<Ref<GameObject>>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return;
  if (auto* o = list[static_cast<std::size_t>(index)].get()) o->setActive(true);
}

}  // namespace

void GameManagerUI::start() {
  _instance.publish(*this);
  auto* gm = GameManager::_instance.get();
  // GameManager's answer comes first because it takes test runs into account; without it the
  // menu's choice counts, then truck 0 and level 1.
  const int truck = gm ? gm->truckIndex() : (ChosenTruck::_instance ? ChosenTruck::_instance->carIndex : 0);
  const int level = gm ? gm->levelNumber() : (ChosenLevel::_instance ? ChosenLevel::_instance->levelNumber : 1);
  showElement(myCarArray, truck);
  showElement(myLevelArray, level);  // indexed by the level number itself
  UpdateCoinText();
}

void GameManagerUI::UpdateCoinText() {
  if (auto* label = totalCoins.get()) label->setText(std::to_string(prefs(*this).getInt(GameEnum::totalCoins)));
}

}  // namespace hauler
