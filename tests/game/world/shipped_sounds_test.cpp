// Listens to the sounds the game ships by their numbers: rate, length and levels of the music
// and the engine loop that scripts/make-audio writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace hauler {
namespace {

const std::filesystem::path kAudio = std::filesystem::path(HAULER_SOURCE_DATA_DIR) / "audio";

struct Pcm {
  std::uint32_t rate = 0;
  std::uint16_t channels = 0, bits = 0;
  std::vector<float> samples;  // -1..1, first channel
  double seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0; }
};

std::uint32_t le(const std::string& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return v;
}

Pcm readWav(const std::string& name) {
  std::ifstream in(kAudio / name, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), {});
  Pcm pcm;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    const std::size_t size = le(b, at + 4, 4);
    if (id == "fmt ") {
      pcm.channels = static_cast<std::uint16_t>(le(b, at + 10, 2));
      pcm.rate = le(b, at + 12, 4);
      pcm.bits = static_cast<std::uint16_t>(le(b, at + 22, 2));
    } else if (id == "data" && pcm.bits == 16 && pcm.channels > 0) {
      for (std::size_t i = at + 8; i + 2 <= at + 8 + size && i + 2 <= b.size(); i += 2u * pcm.channels)
        pcm.samples.push_back(static_cast<std::int16_t>(le(b, i, 2)) / 32768.0f);
    }
    at += 8 + size + (size & 1);
  }
  return pcm;
}

float peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::abs(v));
  return p;
}

float rms(const std::vector<float>& s, std::size_t from, std::size_t count) {
  double sum = 0;
  for (std::size_t i = from; i < from + count; ++i) sum += double(s[i]) * s[i];
  return static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
}

// How far apart two stretches of the same length sound (root of the mean squared difference).
float difference(const std::vector<float>& s, std::size_t a, std::size_t b, std::size_t count) {
  double sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += double(s[a + i] - s[b + i]) * (s[a + i] - s[b + i]);
  return static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
}

TEST(ShippedSounds, MusicRunsAMinuteWithoutRepeatingOrDroppingOut) {
  for (const char* track : {"level_music.wav", "music_loop.wav"}) {
    SCOPED_TRACE(track);
    const Pcm pcm = readWav(track);
    EXPECT_EQ(pcm.rate, 44100u);
    EXPECT_EQ(pcm.bits, 16);
    EXPECT_GE(pcm.seconds(), 58.0);
    EXPECT_GT(peak(pcm.samples), 0.5f);
    EXPECT_LT(peak(pcm.samples), 0.95f);  // loud, with headroom, never clipped
    const std::size_t window = 4 * pcm.rate;
    for (std::size_t at = 0; at + window <= pcm.samples.size(); at += window)
      EXPECT_GT(rms(pcm.samples, at, window), 0.03f) << "quiet from " << at / pcm.rate << " s";
    // No eight-second stretch comes back the same: the piece is not a short loop repeated.
    const std::size_t block = 8 * pcm.rate;
    for (std::size_t at = block; at + block <= pcm.samples.size(); at += block)
      EXPECT_GT(difference(pcm.samples, 0, at, block), 0.05f) << "repeats at " << at / pcm.rate << " s";
  }
}

TEST(ShippedSounds, TheEngineLoopIsASecondThatJoinsWithoutAClick) {
  const Pcm pcm = readWav("engine_hum.wav");
  EXPECT_EQ(pcm.rate, 44100u);
  ASSERT_NEAR(pcm.seconds(), 1.0, 1e-3);
  EXPECT_GT(peak(pcm.samples), 0.4f);
  EXPECT_LT(peak(pcm.samples), 0.95f);
  // Where the loop joins, the wave steps no further than it does anywhere inside it.
  float largestStep = 0;
  for (std::size_t i = 1; i < pcm.samples.size(); ++i)
    largestStep = std::max(largestStep, std::abs(pcm.samples[i] - pcm.samples[i - 1]));
  EXPECT_LE(std::abs(pcm.samples.front() - pcm.samples.back()), largestStep);
  // A low, steady rumble: it has body in every tenth of a second.
  const std::size_t tenth = pcm.rate / 10;
  for (std::size_t at = 0; at + tenth <= pcm.samples.size(); at += tenth) EXPECT_GT(rms(pcm.samples, at, tenth), 0.1f);
}

}  // namespace
}  // namespace hauler
