#pragma once
// Scene-data registration of the audio layer's components.
#include "engine/audio/audio_clip_codec.h"

namespace hauler {

class ComponentRegistry;

/// Registers "AudioSource" with its fields clip, volume, mute, loop and playOnAwake.
void registerAudioComponents(ComponentRegistry& registry);

}  // namespace hauler
