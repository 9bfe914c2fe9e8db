#pragma once
// Uniform blocks for the draws of one pass, filled on the CPU and uploaded in one piece, then
// bound range by range: a draw then changes no uniform the driver must copy, so it neither
// allocates nor uploads per draw. A pass takes the next of a few buffers in turn, so a buffer
// is rewritten only after the GL side has finished with it (the frames in between end with a
// swap). Engine-private.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/platform/gl_api.h"

namespace hauler {

class UniformRing {
 public:
  /// Buffers used in turn; more passes than this in one frame only make the driver wait.
  static constexpr std::size_t kBuffers = 8;

  explicit UniformRing(const GlApi& gl);
  ~UniformRing();
  UniformRing(const UniformRing&) = delete;
  UniformRing& operator=(const UniformRing&) = delete;

  /// Starts a pass on the next buffer.
  void begin();
  /// Appends one block of `bytes` (a multiple of 16) and returns its offset in the buffer.
  std::size_t push(const void* block, std::size_t bytes);
  /// Sends what was pushed since begin() to the pass's buffer.
  void upload();
  /// Binds `bytes` at `offset` of the pass's buffer to the block binding `index`.
  void bind(GLuint index, std::size_t offset, std::size_t bytes) const;

 private:
  const GlApi& gl_;
  std::array<GLuint, kBuffers> buffers_{};
  std::array<std::size_t, kBuffers> capacity_{};
  std::size_t current_ = kBuffers - 1;
  std::size_t alignment_ = 256;
  std::vector<std::uint8_t> staging_;
};

}  // namespace hauler
