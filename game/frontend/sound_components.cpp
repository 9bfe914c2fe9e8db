/*
 * Binds scene-data names to the sound components and to the members a scene can fill in. PlaySound
 * is given no fields, since its manager and source arrive through bind at run time.
 */
#include "game/frontend/sound_components.h"

#include "engine/audio/audio_clip_codec.h"
#include "engine/core/component_registry.h"
#include "game/frontend/audio_clip_manager.h"
#include "game/frontend/bg_sound_manager.h"
#include "game/frontend/sound_manager.h"

namespace hauler {

void registerSoundComponents(ComponentRegistry& r) {
  r.add<AudioClipManager>("AudioClipManager").field("Sounds", &AudioClipManager::Sounds);
  r.add<BGSoundManager>("BGSoundManager");
  r.add<SoundManager>("SoundManager")
      .field("customSourceTemplate", &SoundManager::customSourceTemplate)
      .field("Clips", &SoundManager::Clips);
  r.add<PlaySound>("PlaySound");
}

}  // namespace hauler
