#pragma once
// Where a streamed track's 16-bit frames come from: its file, or a fake in tests. Only the
// stream reader's thread (or the game thread before the track starts) reads from it.
#include <cstddef>
#include <cstdint>
#include <span>

namespace hauler {

class FrameSource {
 public:
  virtual ~FrameSource() = default;
  /// Reads whole frames from frame `first` into `out` (interleaved, `out.size()` a multiple of
  /// the channel count); returns how many frames it gave, fewer when the source ran short.
  virtual std::size_t read(std::uint64_t first, std::span<std::int16_t> out) = 0;
};

}  // namespace hauler
