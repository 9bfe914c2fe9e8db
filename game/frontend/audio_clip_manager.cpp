/*
 * Routes a slot number to a player in steps: playSound finds the loaded scene's component through
 * Instance, Play drops a slot that canPlay rejects, and the slot number then picks music or
 * effects. The two routines wait first and then reach the players directly, without going through
 * Play.
 */
#include "game/frontend/audio_clip_manager.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "game/frontend/bg_sound_manager.h"
#include "game/frontend/sound_manager.h"

namespace hauler {

AudioClipManager* AudioClipManager::Instance(Engine& engine) {
  // A remembered component counts only while it is neither destroyed nor without an object;
  // otherwise the scene is searched again.
  if (auto* known = _instance.get(); known && !known->isDestroyed() && known->gameObject()) return known;
  auto* found = engine.findObjectOfType<AudioClipManager>();
  if (found) _instance.publish(*found);
  return found;
}

bool AudioClipManager::canPlay(int index) const {
  // With four clips, slot 3 is the last one accepted. The range tests come first, so the indexing
  // never runs out of bounds.
  return index >= 0 && index < static_cast<int>(Sounds.size()) && Sounds[static_cast<std::size_t>(index)] != nullptr;
}

void AudioClipManager::Play(int soundIndex) {
  if (!canPlay(soundIndex)) return;
  const auto& clip = Sounds[static_cast<std::size_t>(soundIndex)];
  if (soundIndex == 0)
    BGSoundManager::Instance(engine()).PlayAudioClip(clip);
  else
    SoundManager::Instance(engine()).PlayAudioClip(clip, 1.0f);
}

Routine AudioClipManager::PlaywithDelay(int soundIndex) {
  co_await WaitForSeconds{0};
  if (soundIndex >= 0 && soundIndex < static_cast<int>(Sounds.size()))
    SoundManager::Instance(engine()).PlayAudioClip(Sounds[static_cast<std::size_t>(soundIndex)], 0.5f);
}

Routine AudioClipManager::BGvolumeChanger(float waitTime) {
  co_await WaitForSeconds{waitTime};
  BGSoundManager::Instance(engine()).SetVolume(100);
}

void playSound(Engine& engine, int slot) {
  if (auto* player = AudioClipManager::Instance(engine)) player->Play(slot);
}

}  // namespace hauler
