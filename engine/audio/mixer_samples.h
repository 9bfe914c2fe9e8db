#pragma once
// The mixer side of a clip; only the audio layer's own sources include this.
#include <SDL_mixer.h>

#include "engine/audio/audio_clip.h"

namespace hauler {

struct AudioClip::Samples {
  explicit Samples(Mix_Chunk* c) : chunk(c) {}
  ~Samples() { Mix_FreeChunk(chunk); }
  Samples(const Samples&) = delete;
  Samples& operator=(const Samples&) = delete;
  Mix_Chunk* chunk;
};

}  // namespace hauler
