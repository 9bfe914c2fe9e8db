#include "game/level/level_data.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/level/game_manager.h"

namespace hauler {

namespace {

constexpr float kRedBelow = 10;

void showLabel(const Ref<Text>& label, bool on) {
  if (auto* t = label.get(); t && t->gameObject()) t->gameObject()->setActive(on);
}

}  // namespace

std::string formatCountdown(float seconds) {
  // A time span of that many seconds, to the millisecond, shown by its minutes and seconds
  // components; both are truncated toward zero, so fractions of a second are dropped.
  const long long ms = std::llround(static_cast<double>(seconds) * 1000.0);
  const long long whole = ms / 1000;
  const long long minutes = (whole / 60) % 60;
  const long long secs = whole % 60;
  char buf[32];
  if (secs < 0)
    std::snprintf(buf, sizeof buf, "%lld:-%02lld", minutes, -secs);
  else
    std::snprintf(buf, sizeof buf, "%lld:%02lld", minutes, secs);
  return buf;
}

void LevelData::awake() {
  _instance.publish(*this);
  timetoReachWhenGameStart = timeToReach;
  logWarning("timetoreachwhengamestart__", timetoReachWhenGameStart);
}

void LevelData::start() {
  if (auto* board = timeBoard.get()) board->setActive(false);
  if (auto* gm = GameManager::_instance.get()) showLabel(gm->outOfTimeTxt, false);
}

// A continue right after a crash can find the previous chain still waiting for its tick; it is
// replaced, so the time never runs at double speed.
void LevelData::StartTimer() {
  if (countdown_) stopRoutine(countdown_);
  countdown_ = startRoutine(CountDown(1));
}

Routine LevelData::CountDown(float delay) {
  co_await WaitForSeconds{delay};
  auto* gm = GameManager::_instance.get();
  // Time used up wins over every other state: it opens the fail page even over a completion.
  if (timeToReach <= 0) {
    logInfo("ShowLevelFail");
    if (gm) gm->ShowLevelFailPopUp();
    co_return;
  }
  if (!gm || gm->isPreLevelFail || gm->isLevelFail || gm->isLevelComplete) co_return;
  timeToReach -= 1;
  auto* label = timeToReachText.get();
  if (timeToReach <= kRedBelow) {
    if (label) label->setColor(Color::red());
    showLabel(gm->outOfTimeTxt, true);
  } else if (label) {
    label->setColor(Color::white());
  }
  timerFormatted = formatCountdown(timeToReach);
  if (label) label->setText(timerFormatted);
  countdown_ = startRoutine(CountDown(1));
}

}  // namespace hauler
