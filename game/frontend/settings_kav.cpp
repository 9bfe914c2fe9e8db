/*
 * Applies the sound switch to icon, caption and master volume, and prints the coin balance. start
 * runs the switch once, which turns sound on and leaves 0 for the first press.
 */
#include "game/frontend/settings_kav.h"

#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/core/prefs.h"
#include "game/frontend/progress.h"

namespace hauler {

void SettingsKav::start() {
  _instance.publish(*this);
  CheckSound();
}

// Each call toggles: soundValue_ is the state to apply now and is flipped afterwards, so 1 sets
// volume 1.0 and stores 0, and the next call mutes.
void SettingsKav::CheckSound() {
  auto* audio = engine().get<AudioSystem>();
  const bool on = soundValue_ == 1;
  if (auto* icon = soundBtn.get()) icon->setIcon(on ? soundOn : soundOff);
  if (auto* label = soundLabel.get()) label->setText(on ? "ON" : "OFF");
  logInfo(on ? "SoundOn" : "SoundOff");
  if (audio) audio->setMasterVolume(on ? 1.0f : 0.0f);
  soundValue_ = on ? 0 : 1;
  logInfo("Value__", soundValue_);
}

void SettingsKav::UpdateCoinText() {
  if (auto* label = coinsText.get()) label->setText(std::to_string(coinBalance(prefs(*this))));
}

}  // namespace hauler
