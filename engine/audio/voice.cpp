/*
 * Resamples a clip into the device's output buffer. For each output frame the fractional position
 * picks a source frame and its neighbour, from memory or from the ring, blends them and advances
 * by the step. A dry ring leaves the position alone, so the same frame is tried again.
 */
#include "engine/audio/voice.h"

#include <algorithm>
#include <cmath>

namespace hauler {

void Voice::fill(void* out, int length) {
  auto* frame = static_cast<std::int16_t*>(out);
  const auto outChannels = static_cast<std::size_t>(channels);
  const std::size_t outFrames = static_cast<std::size_t>(length) / sizeof(std::int16_t) / outChannels;
  std::int16_t* const end = frame + outFrames * outChannels;
  const double step = rate.load(std::memory_order_relaxed) * rateScale;
  for (; frame < end; frame += outChannels) {
    if (finished.load(std::memory_order_relaxed) || frames == 0) {
      std::fill(frame, end, std::int16_t{0});
      return;
    }
    const auto i = static_cast<std::size_t>(position);
    // At position 10.25 the output is a quarter of the way from frame 10 to frame 11.
    const float t = static_cast<float>(position - static_cast<double>(i));
    const std::size_t j = i + 1 < frames ? i + 1 : (loop ? 0 : i);
    const bool blend = t > 0 && j != i;
    // At a one-shot's end the ring holds a single frame, so asking for two there would fail
    // forever and the voice would never finish.
    if (stream && !stream->reach(i, blend ? 2 : 1)) {
      std::fill(frame, frame + outChannels, std::int16_t{0});
      stream->noteUnderrun();
      continue;
    }
    for (int c = 0; c < channels; ++c) {
      // A mono clip feeds every output channel; a stereo one on a mono device plays its left.
      const int from = std::min(c, sourceChannels - 1);
      const float a = stream ? stream->sample(0, from) : sampleAt(i, from);
      const float b = !blend ? a : stream ? stream->sample(1, from) : sampleAt(j, from);
      frame[c] = static_cast<std::int16_t>(std::lround(a + (b - a) * t));
    }
    position += step;
    if (position >= static_cast<double>(frames)) {
      // fmod keeps the overshoot: 1000.5 in a 1000-frame loop continues at 0.5.
      if (loop)
        position = std::fmod(position, static_cast<double>(frames));
      else
        finished.store(true, std::memory_order_relaxed);
    }
  }
}

}  // namespace hauler
