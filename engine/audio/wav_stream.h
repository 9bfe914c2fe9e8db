#pragma once
// Reads a 16-bit PCM WAV file's frames as the mixer asks for them, through a window of a few
// thousand frames, so a long track costs neither a decode at load nor its decoded size in
// memory. Opened on the game thread; read on the audio thread, and only there, while its
// voice plays. Reads allocate nothing.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/wav_layout.h"

namespace hauler {

class WavStream {
 public:
  /// Frames read from the file at a time.
  static constexpr std::uint64_t kWindowFrames = 4096;

  /// Opens `path` (whose layout must be pcm16()) and reads its first window; false when the
  /// file cannot be opened.
  bool open(const std::string& path, const WavLayout& layout);
  void close();
  bool isOpen() const { return file_ != nullptr; }

  std::uint64_t frames() const { return layout_.frames; }
  int channels() const { return layout_.channels; }
  std::uint32_t rate() const { return layout_.rate; }

  /// Sample `channel` of frame `frame` (below frames()). A frame the file cannot give any
  /// more (it was cut short while playing) reads as silence.
  std::int16_t sample(std::uint64_t frame, int channel) {
    // A new window starts a frame back: the resampler reads each frame with the one before
    // it, and a window that began on the later of the two would be read again for the other.
    if (frame - windowStart_ >= windowFrames_) fill(frame > 0 ? frame - 1 : 0);
    if (frame - windowStart_ >= windowFrames_) return 0;
    const std::size_t at =
        static_cast<std::size_t>((frame - windowStart_) * layout_.blockAlign) + static_cast<std::size_t>(channel) * 2u;
    return static_cast<std::int16_t>(window_[at] | window_[at + 1] << 8);
  }

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  void fill(std::uint64_t first);

  std::unique_ptr<std::FILE, Closer> file_;
  WavLayout layout_;
  std::vector<unsigned char> window_;  // little-endian frames as in the file
  std::uint64_t windowStart_ = 0;
  std::uint64_t windowFrames_ = 0;
};

}  // namespace hauler
