/*
 * Moves a window of raw file bytes to wherever sample() needs it. open() sizes the buffer once for
 * full windows, so later fills reuse it.
 */
#include "engine/audio/wav_stream.h"

#include <algorithm>

namespace hauler {

bool WavStream::open(const std::string& path, const WavLayout& layout) {
  // Drops the previous file and window, so a failed open leaves the stream closed.
  close();
  file_.reset(std::fopen(path.c_str(), "rb"));
  if (!file_) return false;
  layout_ = layout;
  window_.resize(static_cast<std::size_t>(kWindowFrames * layout_.blockAlign));
  fill(0);
  return true;
}

void WavStream::close() {
  file_.reset();
  windowStart_ = windowFrames_ = 0;
}

void WavStream::fill(std::uint64_t first) {
  windowStart_ = first;
  // Emptied before anything can fail, so after an early return sample() finds no frames and gives
  // silence.
  windowFrames_ = 0;
  if (!file_ || first >= layout_.frames) return;
  const std::uint64_t wanted = std::min(kWindowFrames, layout_.frames - first);
  const auto offset = static_cast<long>(layout_.dataOffset + first * layout_.blockAlign);
  if (std::fseek(file_.get(), offset, SEEK_SET) != 0) return;
  const std::size_t got = std::fread(window_.data(), layout_.blockAlign, static_cast<std::size_t>(wanted), file_.get());
  windowFrames_ = got;
}

}  // namespace hauler
