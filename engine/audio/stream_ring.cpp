/*
 * Passes a track's frames from a reading thread to a playing one. Both counters only grow, and
 * their difference is the fill level. refill() writes samples and then publishes put_; reach()
 * moves the head forward and then publishes takenShared_, which hands those slots back for
 * refill() to overwrite.
 */
#include "engine/audio/stream_ring.h"

#include <algorithm>
#include <bit>
#include <span>

namespace hauler {

// A power-of-two capacity lets a mask turn a counter into a slot: 1000 becomes 1024, and counter
// 1030 lands in slot 6. An empty track starts as all read, so refill() never loops on it.
StreamRing::StreamRing(std::unique_ptr<FrameSource> source, std::uint64_t frames, int channels, bool loop,
                       std::size_t capacity)
    : source_(std::move(source)),
      frames_(frames),
      channels_(std::max(1, channels)),
      loop_(loop),
      capacity_(std::bit_ceil(std::max<std::size_t>(capacity, 2))),
      data_(capacity_ * static_cast<std::size_t>(channels_), 0),
      allRead_(frames == 0) {}

std::size_t StreamRing::buffered() const {
  return static_cast<std::size_t>(put_.load(std::memory_order_acquire) - takenShared_.load(std::memory_order_acquire));
}

std::size_t StreamRing::refill(std::size_t limit) {
  const std::uint64_t put = put_.load(std::memory_order_relaxed);
  std::size_t room = capacity_ - static_cast<std::size_t>(put - takenShared_.load(std::memory_order_acquire));
  room = std::min(room, limit);
  std::size_t added = 0;
  while (room > 0 && !allRead_) {
    // One contiguous piece: up to the ring's end and the track's end.
    const std::size_t slot = static_cast<std::size_t>(put + added) & (capacity_ - 1);
    // With 16384 slots, slot 16000, room for 1000 and 5000 frames left in the track, this takes
    // 384; the next turn continues at slot 0.
    const std::size_t piece =
        static_cast<std::size_t>(std::min<std::uint64_t>({room, capacity_ - slot, frames_ - nextRead_}));
    const std::span<std::int16_t> out(data_.data() + slot * static_cast<std::size_t>(channels_),
                                      piece * static_cast<std::size_t>(channels_));
    const std::size_t got = source_ ? std::min(source_->read(nextRead_, out), piece) : 0;
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(got * static_cast<std::size_t>(channels_)), out.end(),
              std::int16_t{0});
    // Moves on by the whole piece even after a short read, so the silence keeps later frames at
    // their place in the track.
    nextRead_ += piece;
    if (nextRead_ == frames_) {
      nextRead_ = 0;
      allRead_ = !loop_;
    }
    added += piece;
    room -= piece;
  }
  if (added > 0) put_.store(put + added, std::memory_order_release);
  return added;
}

bool StreamRing::reach(std::uint64_t frame, std::size_t count) {
  const std::size_t held = static_cast<std::size_t>(put_.load(std::memory_order_acquire) - taken_);
  // A target behind the head means the track wrapped: with 1000 frames, going from 990 to 5 is 15
  // frames.
  const std::uint64_t distance = frame >= headFrame_ ? frame - headFrame_ : frame + frames_ - headFrame_;
  // When the target is not buffered yet, everything held is dropped and the result is false;
  // calling again with the same frame carries on from there.
  const std::size_t drop = static_cast<std::size_t>(std::min<std::uint64_t>(distance, held));
  if (drop > 0) {
    taken_ += drop;
    headFrame_ += drop;
    if (headFrame_ >= frames_) headFrame_ -= frames_;
    takenShared_.store(taken_, std::memory_order_release);
  }
  return drop == distance && held - drop >= count;
}

}  // namespace hauler
