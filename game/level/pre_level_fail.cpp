/*
 * Shows one of two panels whenever the offer is enabled; without a published LevelData the time
 * counts as not used up, so the crash panel appears.
 */
#include "game/level/pre_level_fail.h"

#include "game/level/level_data.h"
#include "game/level/result_page_steps.h"

namespace hauler {

void PreLevelFail::awake() { _instance.publish(*this); }

void PreLevelFail::onEnable() {
  auto* level = LevelData::_instance.get();
  const bool outOfTime = level && level->timeToReach <= 0;
  showObject(timeUp, outOfTime);
  showObject(youCrashed, !outOfTime);
}

void PreLevelFail::start() { showObject(continueBtn, true); }

}  // namespace hauler
