/*
 * Finds the samples of a WAV file by walking its chunks, and reads them on request.
 * readWavLayout() steps from header to header until it meets the data chunk, which ends the
 * search; the format chunk has to come first because the frame count depends on it.
 * readWavSamples() then uses the offset and frame count found there.
 */
#include "engine/audio/wav_layout.h"

#include <cstring>
#include <fstream>

#include "engine/audio/little_endian.h"

namespace hauler {
using little_endian::u16;
using little_endian::u32;

std::optional<WavLayout> readWavLayout(const std::string& path, std::string& error) {
  // Opened at the end so that tellg() gives the file size.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    error = "cannot open file";
    return std::nullopt;
  }
  const auto fileSize = static_cast<std::uint64_t>(in.tellg());
  in.seekg(0);
  unsigned char riff[12] = {};
  if (!in.read(reinterpret_cast<char*>(riff), sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0) {
    error = "not a WAV file";
    return std::nullopt;
  }
  WavLayout layout;
  bool haveFormat = false;
  std::uint64_t pos = 12;
  unsigned char header[8];
  while (pos + 8 <= fileSize && in.seekg(static_cast<std::streamoff>(pos)) &&
         in.read(reinterpret_cast<char*>(header), sizeof header)) {
    const std::uint32_t size = u32(header + 4);
    const std::uint64_t body = pos + 8;
    if (std::memcmp(header, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      // Only the first 16 bytes matter; a longer chunk's rest is skipped by the seek to the next
      // header.
      if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), sizeof fmt)) break;
      layout.formatTag = u16(fmt);
      layout.channels = u16(fmt + 2);
      layout.rate = u32(fmt + 4);
      layout.blockAlign = u16(fmt + 12);
      layout.bitsPerSample = u16(fmt + 14);
      // A zero blockAlign is refused here because the frame count is divided by it.
      haveFormat = layout.rate != 0 && layout.blockAlign != 0;
    } else if (std::memcmp(header, "data", 4) == 0) {
      if (!haveFormat) {
        error = "WAV data comes before a valid format chunk";
        return std::nullopt;
      }
      layout.dataOffset = body;
      // The loop condition keeps body within the file, so the subtraction cannot wrap. If the
      // chunk claims 1000 bytes but 402 remain, 4-byte frames give 100.
      layout.frames = std::min<std::uint64_t>(size, fileSize - body) / layout.blockAlign;
      return layout;
    }
    // A chunk at 12 with size 5 has its body at 20 and the next header at 26.
    pos = body + size + (size & 1u);  // chunks are padded to even sizes
  }
  error = "WAV file has no format or data chunk";
  return std::nullopt;
}

std::vector<std::int16_t> readWavSamples(const std::string& path, const WavLayout& layout) {
  std::vector<std::int16_t> samples;
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(layout.frames * layout.blockAlign));
  in.seekg(static_cast<std::streamoff>(layout.dataOffset));
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    return samples;
  samples.resize(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(u16(&bytes[2 * i]));
  return samples;
}

}  // namespace hauler
