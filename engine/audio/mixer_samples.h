#pragma once
// The mixer side of a clip; only the audio layer's own sources include this.
#include <SDL_mixer.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/wav_layout.h"

namespace hauler {

/// One of three forms: samples decoded whole into the device's format by the mixer (files the
/// voices cannot read as they are), a 16-bit WAV file's frames kept in its own channels (files
/// at the device's rate), or the layout of a long 16-bit WAV file that voices read as they play.
struct AudioClip::Samples {
  Samples(Mix_Chunk* c, decltype(&::Mix_FreeChunk) free) : chunk(c), freeChunk(free) {}
  Samples(std::vector<std::int16_t> kept, int keptChannels) : frames(std::move(kept)), channels(keptChannels) {}
  Samples(std::string file, const WavLayout& layout) : path(std::move(file)), streamed(layout) {}
  ~Samples() {
    if (chunk) freeChunk(chunk);
  }
  Samples(const Samples&) = delete;
  Samples& operator=(const Samples&) = delete;
  Mix_Chunk* chunk = nullptr;
  decltype(&::Mix_FreeChunk) freeChunk = nullptr;  // the mixer library's
  std::vector<std::int16_t> frames;                // interleaved, `channels` a frame
  int channels = 0;
  std::string path;
  std::optional<WavLayout> streamed;
};

}  // namespace hauler
