#pragma once
// The frames of a 16-bit PCM WAV file, read straight from the file at any place, so a long
// track costs neither a decode at load nor its decoded size in memory.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/audio/frame_source.h"
#include "engine/audio/wav_layout.h"

namespace hauler {

class WavFrameSource : public FrameSource {
 public:
  /// The file at `path`, whose layout must be pcm16(); null when it cannot be opened.
  static std::unique_ptr<WavFrameSource> open(const std::string& path, const WavLayout& layout);

  std::size_t read(std::uint64_t first, std::span<std::int16_t> out) override;

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  WavFrameSource(std::FILE* file, const WavLayout& layout) : file_(file), layout_(layout) {}

  std::unique_ptr<std::FILE, Closer> file_;
  WavLayout layout_;
};

}  // namespace hauler
