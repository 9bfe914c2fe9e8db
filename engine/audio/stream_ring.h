#pragma once
// A streamed track's next frames, read ahead of the mixer: the stream reader's thread fills
// it from the track's file, the audio callback only copies out of it, so a slow disk never
// stalls the sound. One producer and one consumer, no lock: each side owns its own counter
// and publishes it with release/acquire.
//
// The ring holds frames in the order they play: a looping track continues with its first
// frame after its last. When the callback finds too few frames it plays silence for them
// and counts them (underrunFrames), and the track goes on from where it stopped.
//
// Producer side: refill(), on the reader's thread (or on the game thread before the track's
// voice starts). Consumer side: reach(), sample(), noteUnderrun(), on the audio thread.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/frame_source.h"

namespace hauler {

class StreamRing {
 public:
  /// Frames held ahead by default: about a third of a second at 44.1 kHz.
  static constexpr std::size_t kDefaultCapacity = 1 << 14;

  /// A ring over `frames` frames of `channels` channels from `source`; `capacity` is rounded
  /// up to a power of two.
  StreamRing(std::unique_ptr<FrameSource> source, std::uint64_t frames, int channels, bool loop,
             std::size_t capacity = kDefaultCapacity);

  std::uint64_t frames() const { return frames_; }
  int channels() const { return channels_; }
  bool loops() const { return loop_; }
  std::size_t capacity() const { return capacity_; }
  /// Frames read ahead and not yet played past (either side may ask).
  std::size_t buffered() const;

  /// Reads into the free part of the ring, at most `limit` frames; returns how many it added.
  /// Frames the file cannot give (it was cut short while playing) are silence.
  std::size_t refill(std::size_t limit = SIZE_MAX);

  /// Drops the frames that play before track frame `frame` and says whether `count` frames
  /// from it are in the ring. Frames only move forward (wrapping at the loop point).
  bool reach(std::uint64_t frame, std::size_t count);
  /// Sample `channel` of the frame `ahead` frames after the one last reached.
  std::int16_t sample(std::size_t ahead, int channel) const {
    const std::size_t slot = static_cast<std::size_t>(taken_ + ahead) & (capacity_ - 1);
    return data_[slot * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel)];
  }
  /// Counts one output frame played as silence because the ring ran dry.
  void noteUnderrun() { underrunFrames_.fetch_add(1, std::memory_order_relaxed); }
  std::uint64_t underrunFrames() const { return underrunFrames_.load(std::memory_order_relaxed); }

 private:
  std::unique_ptr<FrameSource> source_;
  std::uint64_t frames_;
  int channels_;
  bool loop_;
  std::size_t capacity_;
  std::vector<std::int16_t> data_;
  // Frames ever written and ever taken; the difference is what the ring holds.
  std::atomic<std::uint64_t> put_{0};
  std::atomic<std::uint64_t> takenShared_{0};
  // Producer's own: the track frame it reads next, and whether a one-shot track is all read.
  std::uint64_t nextRead_ = 0;
  bool allRead_ = false;
  // Consumer's own: frames taken and the track frame the next one is.
  std::uint64_t taken_ = 0;
  std::uint64_t headFrame_ = 0;
  std::atomic<std::uint64_t> underrunFrames_{0};
};

}  // namespace hauler
