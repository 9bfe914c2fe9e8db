#pragma once
// Small sound files and log capture for the audio tests.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace hauler::test {

inline const std::string kDataDir = HAULER_SOURCE_DATA_DIR;
inline const std::string kFreedesktopSounds = "/usr/share/sounds/freedesktop/stereo/";

struct WavSpec {
  std::uint32_t rate = 8000;
  std::uint16_t channels = 1;
  std::uint32_t frames = 4000;
  /// An odd-sized chunk before the data, which readers must skip with its pad byte.
  bool oddChunkFirst = false;
  /// Claims more data than the file holds.
  bool truncated = false;
};

/// A 16-bit WAV file's bytes: a quiet square wave so that it is audible when played.
inline std::string makeWav(const WavSpec& s) {
  std::string body;
  auto u32 = [](std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [](std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
  };
  body += "WAVEfmt ";
  u32(body, 16);
  u16(body, 1);
  u16(body, s.channels);
  u32(body, s.rate);
  u32(body, s.rate * s.channels * 2);
  u16(body, static_cast<std::uint16_t>(s.channels * 2));
  u16(body, 16);
  if (s.oddChunkFirst) {
    body += "LIST";
    u32(body, 3);
    body += "abc";
    body.push_back('\0');
  }
  const std::uint32_t bytes = s.frames * s.channels * 2;
  body += "data";
  u32(body, s.truncated ? bytes * 2 : bytes);
  for (std::uint32_t f = 0; f < s.frames; ++f)
    for (int c = 0; c < s.channels; ++c) u16(body, (f / 20) % 2 ? 6000 : static_cast<std::uint16_t>(-6000));
  std::string file = "RIFF";
  u32(file, static_cast<std::uint32_t>(body.size()));
  return file + body;
}

/// Collects log lines of one level while alive.
class LogCapture {
 public:
  explicit LogCapture(LogLevel level = LogLevel::Error) {
    id_ = Log::get().addListener([this, level](LogLevel l, std::string_view m) {
      if (l == level) lines.emplace_back(m);
    });
  }
  ~LogCapture() { Log::get().removeListener(id_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  std::string all() const {
    std::string out;
    for (auto& l : lines) out += l + "\n";
    return out;
  }
  std::vector<std::string> lines;

 private:
  int id_ = 0;
};

}  // namespace hauler::test
