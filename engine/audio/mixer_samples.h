#pragma once
// The mixer side of a clip; only the audio layer's own sources include this.
#include <SDL_mixer.h>

#include <optional>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/wav_layout.h"

namespace hauler {

/// Either samples decoded whole into the device's format (short sounds) or the layout of a
/// 16-bit WAV file that voices read as they play (long tracks).
struct AudioClip::Samples {
  explicit Samples(Mix_Chunk* c) : chunk(c) {}
  Samples(std::string file, const WavLayout& layout) : path(std::move(file)), streamed(layout) {}
  ~Samples() {
    if (chunk) Mix_FreeChunk(chunk);
  }
  Samples(const Samples&) = delete;
  Samples& operator=(const Samples&) = delete;
  Mix_Chunk* chunk = nullptr;
  std::string path;
  std::optional<WavLayout> streamed;
};

}  // namespace hauler
