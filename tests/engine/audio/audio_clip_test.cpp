/*
 * Checks that reading a sound's file directly and decoding it through the mixer give the same
 * lengths and levels. Most inputs are small WAV files from makeWav(), some then cut short or
 * patched at known byte positions. The header readers are called directly, while clips are loaded
 * through AudioSystem, with an audio device and also without one. Tests that look at samples first
 * make sure the device is open.
 */
#include <SDL_mixer.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/mixer_samples.h"
#include "engine/audio/wav_layout.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/support/temp_dir.h"

namespace hauler::test {
namespace {

using ::testing::HasSubstr;

TEST(SoundFileLengthTest, WavHeaders) {
  struct Case {
    const char* label;
    WavSpec spec;
    double seconds;
  };
  // The numbers are rate, channels and frames, and the length is frames / rate whatever the
  // channel count: 22050 / 44100 = 0.5 s in stereo. The last case expects 2000 / 8000 = 0.25 s,
  // the data really present, not the amount its header claims.
  const Case cases[] = {
      {"mono", {8000, 1, 4000}, 0.5},
      {"stereo", {44100, 2, 22050}, 0.5},
      {"odd chunk before the data", {11025, 1, 11025, true}, 1.0},
      {"data shorter than its header says", {8000, 1, 2000, false, true}, 0.25},
  };
  TempDir dir;
  for (const auto& c : cases) {
    const auto path = dir.write("clip.wav", makeWav(c.spec));
    std::string error;
    EXPECT_NEAR(readSoundFileLength(path.string(), error), c.seconds, 1e-6) << c.label;
    EXPECT_EQ(error, "") << c.label;
  }
}

TEST(SoundFileLengthTest, BrokenFilesSayWhatIsWrong) {
  TempDir dir;
  std::string noData = makeWav({});
  // 12 bytes of RIFF header and 24 of format chunk, so the file ends just before the data chunk.
  noData.resize(36);  // header and format chunk only
  const std::pair<std::string, std::string> cases[] = {
      {"text", "not a WAV or Ogg"},
      {"", "not a WAV or Ogg"},
      {noData, "no format or data chunk"},
      {"OggS" + std::string(60, '\0'), "neither Vorbis nor Opus"},
  };
  for (const auto& [bytes, message] : cases) {
    std::string error;
    // A negative length signals failure, as zero could be the length of an empty sound.
    EXPECT_LT(readSoundFileLength(dir.write("bad.wav", bytes).string(), error), 0) << message;
    EXPECT_THAT(error, HasSubstr(message));
  }
  std::string error;
  EXPECT_LT(readSoundFileLength((dir.path() / "absent.wav").string(), error), 0);
  EXPECT_THAT(error, HasSubstr("cannot open"));
}

TEST(WavLayoutTest, FindsTheSamplesAndTellsWhatTheVoicesCanRead) {
  TempDir dir;
  std::string error;
  const auto odd = readWavLayout(dir.write("odd.wav", makeWav({11025, 2, 100, true})).string(), error);
  ASSERT_TRUE(odd) << error;
  EXPECT_TRUE(odd->pcm16());
  // 56 in all. The LIST chunk takes 12: an 8-byte header, 3 bytes of content and one padding byte,
  // since chunks start at even offsets. A reader that skipped the padding would miss the data
  // chunk.
  EXPECT_EQ(odd->dataOffset, 12u + 24u + 12u + 8u);  // RIFF, fmt, padded LIST, data header
  // A frame holds one sample per channel, so these 100 stereo frames are 200 samples, or 400
  // bytes.
  EXPECT_EQ(odd->frames, 100u);
  EXPECT_EQ(odd->channels, 2);
  EXPECT_EQ(odd->rate, 11025u);

  std::string floats = makeWav({});
  // Byte 20 is the start of the format tag, after the 12-byte RIFF header and the chunk's own
  // 8-byte header. The layout is still readable; only pcm16() turns false.
  floats[20] = 3;  // IEEE float samples: the mixer decodes those
  const auto f = readWavLayout(dir.write("float.wav", floats).string(), error);
  ASSERT_TRUE(f);
  EXPECT_FALSE(f->pcm16());

  // The zero bytes are added as counted strings because a plain literal would end at the first of
  // them.
  std::string dataFirst = "RIFF" + std::string(4, '\0') + "WAVEdata" + std::string(4, '\0');
  EXPECT_FALSE(readWavLayout(dir.write("data-first.wav", dataFirst).string(), error));
  EXPECT_THAT(error, HasSubstr("before a valid format chunk"));
}

TEST(AudioClipTest, DeviceAndHeaderLengthsAgree) {
  // The mixer's decoded length and the header-only length must agree, or game timing
  // would differ between runs with and without sound.
  // The music track is long enough to be played from its file rather than decoded.
  std::vector<std::string> files = {kDataDir + "/audio/chime.wav", kDataDir + "/audio/music_loop.wav"};
  // Added only where the system sounds are installed, so the test also runs without them.
  if (std::filesystem::exists(kFreedesktopSounds + "bell.oga")) files.push_back(kFreedesktopSounds + "bell.oga");
  AudioSystem audio;
  ASSERT_TRUE(audio.deviceOpen());
  for (const auto& f : files) {
    auto decoded = audio.loadClip(f);
    auto described = describeClip(f);
    ASSERT_TRUE(decoded && described) << f;
    EXPECT_TRUE(decoded->hasSamples());
    EXPECT_FALSE(described->hasSamples());
    // Two lengths of zero would agree as well, so the clip must first have a real length.
    EXPECT_GT(decoded->length(), 0.1f) << f;
    EXPECT_NEAR(decoded->length(), described->length(), 0.005) << f;
  }
}

TEST(AudioClipTest, ClipsAtTheDevicesRateKeepTheirChannelsAndTheDecodersLevels) {
  // Such clips are read from their file, not decoded by the mixer; voices must still get the
  // levels the decoder gave, whose conversion rounds loud samples when it adds a channel.
  struct Case {
    const char* label;
    WavSpec spec;
    bool kept;
  };
  const Case cases[] = {
      {"mono at the device's rate", {.rate = 44100, .channels = 1, .frames = 3000}, true},
      {"stereo at the device's rate", {.rate = 44100, .channels = 2, .frames = 3000}, true},
      {"mono at another rate", {.rate = 22050, .channels = 1, .frames = 3000}, false},
  };
  TempDir dir;
  AudioSystem audio;
  ASSERT_TRUE(audio.deviceOpen());
  int outputs = 0;
  // Returns 0 when no device is open; otherwise it fills in how many channels the mixer puts out.
  ASSERT_NE(Mix_QuerySpec(nullptr, nullptr, &outputs), 0);
  for (const auto& c : cases) {
    std::string bytes = makeWav(c.spec);
    // Every level from the quietest to the loudest, over the square wave after the header.
    const std::size_t samples = std::size_t{c.spec.frames} * c.spec.channels;
    for (std::size_t i = 0; i < samples; ++i) {
      // A ramp over the 16-bit range. With 3000 samples, i = 1 gives 21, i = 1500 gives 32768,
      // which reads back as -32768, and i = 2999 gives 65514, or -22.
      const auto v = static_cast<std::uint16_t>(i * 65536 / samples);
      // WAV samples are stored low byte first, and start at 44: 12 for RIFF, 24 for the format
      // chunk and 8 for the data header.
      bytes[44 + 2 * i] = static_cast<char>(v & 0xff);
      bytes[45 + 2 * i] = static_cast<char>(v >> 8);
    }
    // Each case gets its own file name, because clips are cached by path and a shared name would
    // return the earlier clip.
    const std::string path =
        dir.write(std::to_string(c.spec.rate) + "-" + std::to_string(c.spec.channels) + ".wav", bytes).string();
    const auto clip = audio.loadClip(path);
    ASSERT_TRUE(clip && clip->hasSamples()) << c.label;
    const AudioClip::Samples& kept = *clip->samples();
    // A null chunk means the samples were read from the file into frames; otherwise the mixer's
    // decoded chunk is held.
    EXPECT_EQ(kept.chunk == nullptr, c.kept) << c.label;
    if (!c.kept) continue;
    // Mono stays at 3000 samples and is not widened to the device's channels.
    ASSERT_EQ(kept.frames.size(), samples) << c.label;
    Mix_Chunk* decoded = Mix_LoadWAV(path.c_str());
    ASSERT_NE(decoded, nullptr) << c.label;
    const auto* levels = reinterpret_cast<const std::int16_t*>(decoded->abuf);
    // alen counts bytes: with two outputs, 3000 * 2 * 2 = 12000.
    ASSERT_EQ(decoded->alen, c.spec.frames * outputs * sizeof(std::int16_t)) << c.label;
    int differ = 0;
    // The decoder's data has one sample per output, the kept data one per file channel. The min()
    // maps extra outputs to the last channel, so for mono both the left and right levels are
    // compared with the same sample.
    for (std::size_t f = 0; f < c.spec.frames; ++f)
      for (int o = 0; o < outputs; ++o)
        differ += levels[f * outputs + o] != kept.frames[f * kept.channels + std::min(o, kept.channels - 1)];
    EXPECT_EQ(differ, 0) << c.label;
    Mix_FreeChunk(decoded);
  }
}

TEST(AudioClipTest, ClipsAreCachedByNormalisedPathAndNamedAfterTheFile) {
  AudioSystem audio;
  auto a = audio.loadClip(kDataDir + "/audio/click.wav");
  auto b = audio.loadClip(kDataDir + "/audio/../audio/./click.wav");
  ASSERT_NE(a, nullptr);
  // Compares the pointers: both spellings of the path must give the very same clip.
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->name(), "click");
  EXPECT_NEAR(a->length(), 0.04, 1e-3);
}

TEST(AudioClipTest, MissingOrBrokenFilesGiveNullAndNameThePath) {
  TempDir dir;
  // Has the RIFF and WAVE marks, so it passes for a WAV, but no complete chunk follows.
  const auto broken = dir.write("broken.wav", "RIFF....WAVEjunk").string();
  // Both ways of loading are tried, since without a device the mixer cannot do the decoding.
  for (bool device : {true, false}) {
    AudioSystem audio(AudioOptions{.openDevice = device});
    // Made anew in each pass, so the count of two lines covers that pass only.
    LogCapture errors;
    EXPECT_EQ(audio.loadClip(kFreedesktopSounds + "no-such-sound.oga"), nullptr);
    EXPECT_EQ(audio.loadClip(broken), nullptr);
    ASSERT_EQ(errors.lines.size(), 2u);
    EXPECT_THAT(errors.lines[0], HasSubstr("no-such-sound.oga"));
    // For a missing system sound the error also names the package that provides it.
    EXPECT_THAT(errors.lines[0], HasSubstr("sound-theme-freedesktop"));
    EXPECT_THAT(errors.lines[1], HasSubstr("broken.wav"));
  }
}

}  // namespace
}  // namespace hauler::test
