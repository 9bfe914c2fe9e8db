// Checks that sound really reaches the output: SDL's disk driver writes the mix to a file.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>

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
  /// Plays the chime for a moment of wall time at this master volume; returns the loudest
  /// sample the driver wrote.
  int loudestSampleWritten(float master) {
    const auto file = dir.path() / "mix.raw";
    {
      ScopedEnv driver("SDL_AUDIODRIVER", "disk");
      ScopedEnv output("SDL_DISKAUDIOFILE", file.string());
      auto& audio = engine->addSubsystem<AudioSystem>();
      EXPECT_EQ(audio.driverName(), "disk");
      audio.setMasterVolume(master);
      auto& s = engine->createObject("Bell").addComponent<AudioSource>();
      s.clip = audio.loadClip(kDataDir + "/audio/chime.wav");
      s.play();
      engine->frame(1.0 / 60.0);
      SDL_Delay(300);  // the driver's thread writes in real time
      engine.reset();  // closes the device and the file
    }
    std::ifstream in(file, std::ios::binary);
    int loudest = 0;
    std::int16_t sample = 0;
    std::size_t count = 0;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
      loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
      ++count;
    }
    EXPECT_GT(count, 4096u) << "the driver wrote almost nothing";
    return loudest;
  }
  TempDir dir;
};

TEST_F(DiskOutputTest, PlayingSourceProducesSamples) { EXPECT_GT(loudestSampleWritten(1), 5000); }

TEST_F(DiskOutputTest, MasterVolumeZeroIsSilent) { EXPECT_EQ(loudestSampleWritten(0), 0); }

}  // namespace
}  // namespace hauler::test
