// Sound lengths from file headers, for runs without an audio device: a WAV file's data size
// over its frame size (wav_layout.h), or an Ogg stream's last granule position over its rate.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/little_endian.h"
#include "engine/audio/sound_files.h"
#include "engine/audio/wav_layout.h"
#include "engine/core/log.h"

namespace hauler {
namespace {

using little_endian::u16;
using little_endian::u32;
using little_endian::u64;

double oggLength(const std::vector<unsigned char>& b, std::string& error) {
  // First page: header of 27 bytes plus the segment table, then the identification packet.
  if (b.size() < 28) {
    error = "Ogg file is truncated";
    return -1;
  }
  const std::size_t packet = 27 + b[26];
  double rate = 0;
  std::uint64_t skip = 0;
  if (packet + 16 <= b.size() && b[packet] == 1 && std::memcmp(&b[packet + 1], "vorbis", 6) == 0) {
    rate = u32(&b[packet + 12]);
  } else if (packet + 12 <= b.size() && std::memcmp(&b[packet], "OpusHead", 8) == 0) {
    rate = 48000;  // Opus granule positions always count 48 kHz samples
    skip = u16(&b[packet + 10]);
  }
  if (rate <= 0) {
    error = "Ogg stream is neither Vorbis nor Opus";
    return -1;
  }
  for (std::size_t i = b.size() - 27 + 1; i-- > 0;) {
    if (std::memcmp(&b[i], "OggS", 4) != 0) continue;
    const std::uint64_t granule = u64(&b[i + 6]);
    if (granule == ~std::uint64_t{0}) continue;  // page with no finished packet
    return granule > skip ? static_cast<double>(granule - skip) / rate : 0.0;
  }
  error = "Ogg file has no page with a granule position";
  return -1;
}

}  // namespace

double readSoundFileLength(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open file";
    return -1;
  }
  char magic[12] = {};
  in.read(magic, sizeof magic);
  const auto got = static_cast<std::size_t>(in.gcount());
  // A WAV file's length is in its headers; an Ogg stream's at its end.
  if (got == sizeof magic && std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0) {
    const auto layout = readWavLayout(path, error);
    return layout ? layout->seconds() : -1;
  }
  if (got >= 4 && std::memcmp(magic, "OggS", 4) == 0) {
    in.seekg(0);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return oggLength(bytes, error);
  }
  error = "not a WAV or Ogg sound file";
  return -1;
}

bool requireSoundFile(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) return true;
  const char* hint = "";
  if (path.starts_with("/usr/share/sounds/freedesktop/")) hint = " (install the package sound-theme-freedesktop)";
  logError("Audio clip file not found: ", path, hint);
  return false;
}

std::shared_ptr<AudioClip> describeClip(const std::string& path) {
  if (!requireSoundFile(path)) return nullptr;
  std::string error;
  const double length = readSoundFileLength(path, error);
  if (length < 0) {
    logError("Audio clip '", path, "': ", error);
    return nullptr;
  }
  return std::make_shared<AudioClip>(std::filesystem::path(path).stem().string(), static_cast<float>(length), path);
}

}  // namespace hauler
