// Sound lengths from file headers, for runs without an audio device: a WAV file's data size
// over its frame size, or an Ogg stream's last granule position over its sample rate.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_files.h"
#include "engine/core/log.h"

namespace hauler {
namespace {

std::uint32_t le32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint64_t le64(const unsigned char* p) { return std::uint64_t(le32(p)) | std::uint64_t(le32(p + 4)) << 32; }

double wavLength(const std::vector<unsigned char>& b, std::string& error) {
  std::uint32_t rate = 0;
  std::uint16_t blockAlign = 0;
  std::size_t pos = 12;
  while (pos + 8 <= b.size()) {
    const char* id = reinterpret_cast<const char*>(&b[pos]);
    const std::uint32_t size = le32(&b[pos + 4]);
    const std::size_t body = pos + 8;
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (size < 16 || body + 16 > b.size()) break;
      rate = le32(&b[body + 4]);
      blockAlign = le16(&b[body + 12]);
    } else if (std::memcmp(id, "data", 4) == 0) {
      if (rate == 0 || blockAlign == 0) {
        error = "WAV data comes before a valid format chunk";
        return -1;
      }
      // A truncated file plays what it holds.
      const std::size_t bytes = std::min<std::size_t>(size, b.size() - body);
      return static_cast<double>(bytes / blockAlign) / rate;
    }
    pos = body + size + (size & 1u);  // chunks are padded to even sizes
  }
  error = "WAV file has no format or data chunk";
  return -1;
}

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
    rate = le32(&b[packet + 12]);
  } else if (packet + 12 <= b.size() && std::memcmp(&b[packet], "OpusHead", 8) == 0) {
    rate = 48000;  // Opus granule positions always count 48 kHz samples
    skip = le16(&b[packet + 10]);
  }
  if (rate <= 0) {
    error = "Ogg stream is neither Vorbis nor Opus";
    return -1;
  }
  for (std::size_t i = b.size() - 27 + 1; i-- > 0;) {
    if (std::memcmp(&b[i], "OggS", 4) != 0) continue;
    const std::uint64_t granule = le64(&b[i + 6]);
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
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(&bytes[8], "WAVE", 4) == 0)
    return wavLength(bytes, error);
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return oggLength(bytes, error);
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
