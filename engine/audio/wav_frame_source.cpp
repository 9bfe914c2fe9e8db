/*
 * Reads frames by seeking to their byte offset on each call, and returns how many whole frames it
 * got, so the caller must deal with a short count.
 */
#include "engine/audio/wav_frame_source.h"

#include <algorithm>
#include <bit>

namespace hauler {

std::unique_ptr<WavFrameSource> WavFrameSource::open(const std::string& path, const WavLayout& layout) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return nullptr;
  // The constructor is private, so make_unique cannot be used here.
  return std::unique_ptr<WavFrameSource>(new WavFrameSource(file, layout));
}

std::size_t WavFrameSource::read(std::uint64_t first, std::span<std::int16_t> out) {
  // Past this test the subtraction below cannot wrap and the division has a nonzero divisor.
  if (first >= layout_.frames || layout_.channels == 0) return 0;
  const std::uint64_t wanted = std::min<std::uint64_t>(out.size() / layout_.channels, layout_.frames - first);
  const auto offset = static_cast<long>(layout_.dataOffset + first * layout_.blockAlign);
  if (std::fseek(file_.get(), offset, SEEK_SET) != 0) return 0;
  // One fread element is one frame, so a frame cut off by the file's end is not counted.
  const std::size_t got = std::fread(out.data(), layout_.blockAlign, static_cast<std::size_t>(wanted), file_.get());
  // The file holds little-endian samples.
  if constexpr (std::endian::native == std::endian::big)
    for (std::size_t i = 0; i < got * layout_.channels; ++i) {
      const auto v = static_cast<std::uint16_t>(out[i]);
      out[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(v << 8 | v >> 8));
    }
  return got;
}

}  // namespace hauler
