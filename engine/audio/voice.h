#pragma once
// One mixer channel's playback: the clip's 16-bit frames, either held in memory (decoded in
// the device's layout, or kept in the file's) or streamed through a ring that the stream
// reader fills from the file, read at `rate` frames per output frame with linear
// interpolation. The audio thread owns `position` and the ring's consumer side; the game
// thread sets everything up while the channel is stopped, before it starts.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/stream_ring.h"

namespace hauler {

struct Voice {
  const std::int16_t* samples = nullptr;
  std::shared_ptr<StreamRing> stream;  // set for a streamed track instead of `samples`
  std::string label;                   // the streamed clip's name, for the underrun report
  std::size_t frames = 0;
  int channels = 2;        // the device's
  int sourceChannels = 2;  // the samples' own
  double rateScale = 1;    // the samples' rate over the device's
  bool loop = false;
  double position = 0;
  std::atomic<float> rate{1};
  std::atomic<bool> finished{false};

  /// Mixer effect: replaces the carrier's silence with the clip resampled at the rate.
  static void render(int, void* stream, int length, void* self) { static_cast<Voice*>(self)->fill(stream, length); }

  /// Writes `length` bytes of 16-bit frames in the device's layout to `out`. A streamed track
  /// whose ring ran dry gives silence for those frames and waits where it was.
  void fill(void* out, int length);

 private:
  float sampleAt(std::size_t frame, int channel) const {
    return samples[frame * static_cast<std::size_t>(sourceChannels) + static_cast<std::size_t>(channel)];
  }
};

}  // namespace hauler
