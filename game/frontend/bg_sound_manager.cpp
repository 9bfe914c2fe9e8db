/*
 * Keeps one music player across scene loads and passes its controls on to an AudioSource on the
 * same object. Instance returns the known player, finds one or builds one, and awake prepares the
 * source that the other methods use. While there is no source, they do nothing.
 */
#include "game/frontend/bg_sound_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"

namespace hauler {

BGSoundManager& BGSoundManager::Instance(Engine& engine) {
  if (auto* known = _instance.get(); known && !known->isDestroyed() && known->gameObject()) return *known;
  if (auto* found = engine.findObjectOfType<BGSoundManager>(true)) {
    _instance.publish(*found);
    return *found;
  }
  GameObject& obj = engine.createObject("BGSoundManager");
  return obj.addComponent<BGSoundManager>();  // awake publishes it
}

void BGSoundManager::awake() {
  _instance.publish(*this);
  auto* src = gameObject()->getComponent<AudioSource>();
  if (!src) {
    src = &gameObject()->addComponent<AudioSource>();
    src->playOnAwake = false;
  }
  // The Ref is built from a shared pointer that joins the component's existing ownership instead
  // of starting a second one.
  source_ = Ref<AudioSource>(std::static_pointer_cast<AudioSource>(src->shared_from_this()));
  SetVolume(100);
  // The root is marked, so everything under it is kept along with the player.
  engine().markPersistent(gameObject()->root());
}

void BGSoundManager::PlayAudioClip(const std::shared_ptr<AudioClip>& clip) {
  auto* src = source();
  if (!src) return;
  if (src->isPlaying()) src->stop();
  src->clip = clip;
  src->loop = true;
  src->play();
}

void BGSoundManager::StopPlaying() {
  if (auto* src = source(); src && src->isPlaying()) src->stop();
}

void BGSoundManager::SetVolume(float percent) {
  // Turns percent into the source's fraction: 100 gives 1.0 and 25 gives 0.25. The value is not
  // clamped here.
  if (auto* src = source()) src->volume = percent * 0.01f;
}

bool BGSoundManager::IsMute() const {
  auto* src = source();
  return src && src->mute;
}

void BGSoundManager::IsMute(bool mute) {
  if (auto* src = source()) src->mute = mute;
}

void BGSoundManager::ResumeSound() {
  if (auto* src = source()) src->play();
}

void BGSoundManager::PauseSound() {
  if (auto* src = source()) src->pause();
}

}  // namespace hauler
