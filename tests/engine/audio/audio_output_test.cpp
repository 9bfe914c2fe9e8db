// Checks that sound really reaches the output: SDL's disk driver writes the mix to a file.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace hauler::test {
namespace {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class DiskOutputTest : public EngineFixture {
 protected:
  /// Plays a clip for a moment of wall time at this master volume and pitch; returns the
  /// left channel of what the driver wrote.
  /// With `openedAhead`, the device starts opening before the system is made, as it does
  /// beside the game's window.
  std::vector<std::int16_t> written(const std::string& clip, float master, float pitch = 1, bool loop = false,
                                    AudioOptions options = {}, bool openedAhead = false) {
    const auto file = dir.path() / "mix.raw";
    if (!engine) engine = std::make_unique<Engine>();  // each play closes its device
    {
      ScopedEnv driver("SDL_AUDIODRIVER", "disk");
      ScopedEnv output("SDL_DISKAUDIOFILE", file.string());
      auto& audio = openedAhead
                        ? engine->addSubsystem<AudioSystem>(options, std::make_unique<AudioDevice>(options.frequency))
                        : engine->addSubsystem<AudioSystem>(options);
      EXPECT_EQ(audio.driverName(), "disk");
      audio.setMasterVolume(master);
      auto& s = engine->createObject("Speaker").addComponent<AudioSource>();
      s.clip = audio.loadClip(clip);
      s.loop = loop;
      s.setPitch(pitch);
      s.play();
      engine->frame(1.0 / 60.0);
      SDL_Delay(300);  // the driver's thread writes in real time
      engine.reset();  // closes the device and the file
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::int16_t> left;
    std::int16_t frame[2] = {0, 0};
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) left.push_back(frame[0]);
    EXPECT_GT(left.size(), 2048u) << "the driver wrote almost nothing";
    return left;
  }
  int loudestSampleWritten(float master) {
    int loudest = 0;
    for (std::int16_t v : written(kDataDir + "/audio/chime.wav", master))
      loudest = std::max(loudest, std::abs(static_cast<int>(v)));
    return loudest;
  }
  /// Upward zero crossings of the square-wave clip (20-frame half periods at 8 kHz) per
  /// sample written while it sounded.
  double crossingRate(float pitch, AudioOptions options = {}, WavSpec spec = {.rate = 8000, .frames = 8000}) {
    const auto wav = dir.path() / "square.wav";
    std::ofstream(wav, std::ios::binary) << makeWav(spec);
    const std::vector<std::int16_t> out = written(wav.string(), 1, pitch, true, options);
    int crossings = 0;
    std::size_t first = 0, last = 0;
    for (std::size_t i = 1; i < out.size(); ++i)
      if (out[i - 1] < 0 && out[i] >= 0) {
        if (crossings++ == 0) first = i;
        last = i;
      }
    return crossings > 1 ? (crossings - 1) / static_cast<double>(last - first) : 0.0;
  }
  TempDir dir;
};

TEST_F(DiskOutputTest, PlayingSourceProducesSamples) { EXPECT_GT(loudestSampleWritten(1), 5000); }

TEST_F(DiskOutputTest, ADeviceOpenedAheadIsTheOneThatPlays) {
  {
    // One dropped unused closes what it opened, so the next can open.
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv output("SDL_DISKAUDIOFILE", (dir.path() / "unused.raw").string());
    AudioDevice unused(44100);
  }
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  int loudest = 0;
  for (std::int16_t v : written(kDataDir + "/audio/chime.wav", 1, 1, false, {}, true))
    loudest = std::max(loudest, std::abs(static_cast<int>(v)));
  EXPECT_GT(loudest, 5000);
}

TEST_F(DiskOutputTest, MasterVolumeZeroIsSilent) { EXPECT_EQ(loudestSampleWritten(0), 0); }

TEST_F(DiskOutputTest, PitchRaisesTheToneByItsRate) {
  // 8000 / 40 = 200 Hz as recorded; the device runs at 44.1 kHz.
  EXPECT_NEAR(crossingRate(1) * 44100, 200, 10);
  EXPECT_NEAR(crossingRate(2) * 44100, 400, 20);
  EXPECT_NEAR(crossingRate(0.5f) * 44100, 100, 5);
}

TEST_F(DiskOutputTest, TracksPlayedFromTheFileSoundAsDecodedOnes) {
  // Every 16-bit WAV streams here. The files are shorter than a read window and than the
  // driver's run, so the loop wraps inside the window and past its end; the 8 kHz rates go
  // through the voice's own conversion to the device's 44.1 kHz.
  const AudioOptions streamed{.streamFromBytes = 0};
  struct Case {
    const char* label;
    WavSpec spec;
    float pitch;
    double hertz;
  };
  const Case cases[] = {
      {"mono 8 kHz", {.rate = 8000, .frames = 8000}, 1, 200},
      {"mono 8 kHz, raised", {.rate = 8000, .frames = 8000}, 2, 400},
      {"stereo 8 kHz", {.rate = 8000, .channels = 2, .frames = 8000}, 1, 200},
      {"mono 44.1 kHz, longer than a window", {.rate = 44100, .frames = 6000}, 1, 1102.5},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(crossingRate(c.pitch, streamed, c.spec) * 44100, c.hertz, c.hertz / 20) << c.label;
}

TEST_F(DiskOutputTest, AStreamedTrackGivesTheSamplesOfItsFile) {
  // At the device's rate and pitch 1 the voice copies the file's samples: the square wave's
  // levels come out exactly.
  const auto wav = dir.write("track.wav", makeWav({.rate = 44100, .frames = 44100}));
  const std::vector<std::int16_t> out = written(wav.string(), 1, 1, false, {.streamFromBytes = 0});
  int loud = 0;
  for (std::int16_t v : out) {
    EXPECT_TRUE(v == 0 || v == 6000 || v == -6000) << v;
    loud += v != 0;
  }
  EXPECT_GT(loud, 2048);
}

}  // namespace
}  // namespace hauler::test
