/*
 * Gathers uniform blocks in a CPU byte vector and copies them to a GL buffer in one call. A pass
 * runs begin(), its push() calls, upload(), then bind() with the offsets push() returned. Both
 * upload() and bind() use current_, so those offsets hold only until the next begin().
 */
#include "engine/render/uniform_ring.h"

#include <algorithm>
#include <cstring>

namespace hauler {

namespace {
// Room for a level's draws from the start, so the staging never grows in play.
constexpr std::size_t kStagingBytes = 1 << 20;
constexpr std::size_t kSmallestBuffer = 16 << 10;

std::size_t roundedUp(std::size_t bytes) {
  std::size_t size = kSmallestBuffer;
  while (size < bytes) size *= 2;
  return size;
}
}  // namespace

UniformRing::UniformRing(const GlApi& gl) : gl_(gl) {
  GLint align = 0;
  gl_.getIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &align);
  // At least 16, so push() never divides by zero.
  alignment_ = static_cast<std::size_t>(std::max(align, 16));
  gl_.genBuffers(static_cast<GLsizei>(kBuffers), buffers_.data());
  staging_.reserve(kStagingBytes);
}

UniformRing::~UniformRing() { gl_.deleteBuffers(static_cast<GLsizei>(kBuffers), buffers_.data()); }

void UniformRing::begin() {
  // current_ starts at 7, so the first pass gets buffer 0.
  current_ = (current_ + 1) % kBuffers;
  staging_.clear();
}

std::size_t UniformRing::push(const void* block, std::size_t bytes) {
  // Rounds up to the alignment: at 256, with 80 bytes staged, the next block starts at 256.
  const std::size_t offset = (staging_.size() + alignment_ - 1) / alignment_ * alignment_;
  staging_.resize(offset + bytes);
  std::memcpy(staging_.data() + offset, block, bytes);
  return offset;
}

void UniformRing::upload() {
  if (staging_.empty()) return;
  gl_.bindBuffer(GL_UNIFORM_BUFFER, buffers_[current_]);
  if (staging_.size() > capacity_[current_]) {
    // Doubled as needed, so a pass that grows a little again still fits.
    capacity_[current_] = roundedUp(staging_.size());
    // Null only reserves storage; capacity can exceed the staged bytes, so copying that many would
    // read past them.
    gl_.bufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(capacity_[current_]), nullptr, GL_DYNAMIC_DRAW);
  }
  gl_.bufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(staging_.size()), staging_.data());
  gl_.bindBuffer(GL_UNIFORM_BUFFER, 0);
}

void UniformRing::bind(GLuint index, std::size_t offset, std::size_t bytes) const {
  gl_.bindBufferRange(GL_UNIFORM_BUFFER, index, buffers_[current_], static_cast<GLintptr>(offset),
                      static_cast<GLsizeiptr>(bytes));
}

}  // namespace hauler
