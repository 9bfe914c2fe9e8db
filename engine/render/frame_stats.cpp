/*
 * Records frame times in a ring of fixed size and computes figures from them on request. add()
 * overwrites the oldest sample once the ring is full; until then the samples fill the slots from 0
 * up, which lets the other methods read just the first count_ slots.
 */
#include "engine/render/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace hauler {

FrameStats::FrameStats(std::size_t capacity) : samples_(std::max<std::size_t>(1, capacity)) {
  scratch_.reserve(samples_.size());
}

void FrameStats::add(double seconds) {
  samples_[next_] = seconds;
  next_ = (next_ + 1) % samples_.size();
  count_ = std::min(count_ + 1, samples_.size());
  last_ = seconds;
}

void FrameStats::clear() {
  next_ = 0;
  count_ = 0;
  last_ = 0;
}

double FrameStats::percentile(double fraction) const {
  if (count_ == 0) return 0;
  // nth_element reorders its input, so it works on a copy and recent() still finds the samples in
  // time order.
  scratch_.assign(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(count_));
  // Nearest rank: the smallest sample with at least `fraction` of the samples at or below it.
  const double rank = std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(count_));
  // Five samples at 0.5 give rank 3, index 2.
  const std::size_t k = rank < 1 ? 0 : static_cast<std::size_t>(rank) - 1;
  std::nth_element(scratch_.begin(), scratch_.begin() + static_cast<std::ptrdiff_t>(k), scratch_.end());
  return scratch_[k];
}

double FrameStats::mean() const {
  if (count_ == 0) return 0;
  return std::accumulate(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(count_), 0.0) /
         static_cast<double>(count_);
}

double FrameStats::max() const {
  if (count_ == 0) return 0;
  return *std::max_element(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(count_));
}

double FrameStats::recent(std::size_t i) const {
  // In a full ring the slot to be written next holds the oldest sample.
  const std::size_t oldest = count_ < samples_.size() ? 0 : next_;
  return samples_[(oldest + i) % samples_.size()];
}

}  // namespace hauler
