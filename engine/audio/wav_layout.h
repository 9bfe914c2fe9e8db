#pragma once
// Where a WAV file keeps its samples, read from its chunk headers without reading the
// samples themselves, so long tracks can be played straight from the file.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hauler {

struct WavLayout {
  std::uint16_t formatTag = 0;  // 1: integer PCM
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
  std::uint16_t blockAlign = 0;  // bytes per frame
  std::uint16_t bitsPerSample = 0;
  std::uint64_t dataOffset = 0;  // first sample byte
  std::uint64_t frames = 0;      // whole frames the file really holds

  double seconds() const { return rate ? static_cast<double>(frames) / rate : 0.0; }
  /// 16-bit integer samples in one or two channels: what the mixer's voices read directly.
  bool pcm16() const {
    return formatTag == 1 && bitsPerSample == 16 && (channels == 1 || channels == 2) && blockAlign == channels * 2;
  }
};

/// The layout of a WAV file; nothing (with `error` saying what is wrong) when it is not a WAV
/// file or has no format chunk before its data. A file shorter than its data chunk claims
/// holds the frames it has.
std::optional<WavLayout> readWavLayout(const std::string& path, std::string& error);

/// A 16-bit file's samples, interleaved as the file holds them; empty when they cannot all be
/// read.
std::vector<std::int16_t> readWavSamples(const std::string& path, const WavLayout& layout);

}  // namespace hauler
