#include "game/camera/controlls_sound.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "game/level/game_manager.h"

namespace hauler {

namespace {
constexpr const char* kPlayReverseSound = "PlayReverseSound";

// The source plays whenever it is switched on; switching on one already on restarts it.
void switchOn(AudioSource& source) {
  if (source.isActiveAndEnabled())
    source.play();
  else
    source.setEnabled(true);
}
}  // namespace

void ControllsSound::onPointerDown(const PointerEvent& /*e*/) {
  auto* gm = GameManager::_instance.get();
  if (engine().find("GasAccel") && gm && gm->isReverse) {
    invoke(kPlayReverseSound, kReverseDelay, [this] { PlayReverseSound(); });
    return;
  }
  AudioSource* source = mySound.get();
  if (!source) return;
  source->clip = myClip;
  source->loop = false;
  switchOn(*source);
}

void ControllsSound::onPointerUp(const PointerEvent& /*e*/) {
  if (AudioSource* source = mySound.get()) source->setEnabled(false);
  cancelInvoke(kPlayReverseSound);
}

void ControllsSound::PlayReverseSound() {
  AudioSource* source = mySound.get();
  auto* gm = GameManager::_instance.get();
  if (!source || !gm) return;
  source->clip = gm->reverseClip;
  // Looping is taken when the sound starts, so it is set before the source is switched on.
  source->loop = true;
  switchOn(*source);
}

}  // namespace hauler
