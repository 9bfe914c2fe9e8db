/*
 * Runs AudioSource components frame by frame and compares what they report (playing, paused, time,
 * pitch, volume) with the engine's clock, and with the SDL_mixer channel each one holds. The base
 * fixture builds an engine with an AudioSystem; tests create speakers, call play(), advance time
 * and read the state back. Volume and mute are plain fields that reach the mixer at a frame, so
 * those checks need a frame first. Variants run without a device, let the mixer decide when a clip
 * ends, or build sources from scene JSON.
 */
#include "engine/audio/audio_source.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gmock/gmock.h>

#include <cmath>
#include <set>

#include "engine/audio/audio_components.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/scene/scene_loader.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace hauler::test {
namespace {

using ::testing::HasSubstr;

// One 60 Hz step, added to waits that must pass a clip's end, so that a sum of frame steps landing
// a hair short still crosses it.
constexpr double kFrame = 1.0 / 60.0;

class AudioSourceTest : public EngineFixture {
 protected:
  // The base fixture is built first, so `engine` already exists when the subsystem is added here.
  explicit AudioSourceTest(AudioOptions options = {}) : audio(engine->addSubsystem<AudioSystem>(options)) {}

  // The clip is set after the component joins an active object, so nothing starts by itself and
  // tests call play() themselves.
  AudioSource& speaker(std::shared_ptr<AudioClip> clip, bool loop = false) {
    auto& s = engine->createObject("Speaker").addComponent<AudioSource>();
    s.clip = std::move(clip);
    s.loop = loop;
    return s;
  }
  std::shared_ptr<AudioClip> fileClip(const std::string& name) { return audio.loadClip(kDataDir + "/audio/" + name); }

  // Belongs to the engine, so it must not be used once a test has replaced `engine`.
  AudioSystem& audio;
};

TEST_F(AudioSourceTest, PlayPauseUnpauseStop) {
  // Made from a name and a length alone, so no sound file is involved and only the clock moves the
  // source along.
  auto& s = speaker(std::make_shared<AudioClip>("tone", 2.0f));
  EXPECT_FALSE(s.isPlaying());
  s.play();
  EXPECT_TRUE(s.isPlaying());
  seconds(0.5);
  EXPECT_NEAR(s.time(), 0.5, 1e-3);

  s.pause();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(s.isPaused());
  seconds(3);  // longer than the clip: paused time does not count
  EXPECT_NEAR(s.time(), 0.5, 1e-3);
  s.unPause();
  EXPECT_TRUE(s.isPlaying());
  seconds(1);
  EXPECT_NEAR(s.time(), 1.5, 1e-3);

  // play() on a paused source carries on; on a playing one it starts over.
  s.pause();
  s.play();
  EXPECT_NEAR(s.time(), 1.5, 1e-3);
  s.play();
  EXPECT_NEAR(s.time(), 0, 1e-6);

  s.stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.time(), 0);
  s.pause();  // nothing to pause
  // Resuming after a stop must not bring the clip back: unPause() acts on a paused source only.
  s.unPause();
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, NonLoopingClipEndsAfterItsLengthOnTheUnscaledClock) {
  // At time scale 0 scaled time stands still, so the clip can end in that round only if the source
  // follows unscaled time.
  for (float timeScale : {1.0f, 0.0f}) {
    engine->time().setTimeScale(timeScale);
    auto& s = speaker(fileClip("chime.wav"));
    s.play();
    ASSERT_GE(s.mixerChannel(), 0);
    seconds(1.25);
    EXPECT_TRUE(s.isPlaying()) << "time scale " << timeScale;
    // The two checks bracket the clip's end: still playing at 1.25 s, over by 1.25 + 0.05 + 1/60,
    // about 1.317 s.
    seconds(0.05 + kFrame);
    EXPECT_FALSE(s.isPlaying()) << "time scale " << timeScale;
    frames(1);
    EXPECT_EQ(s.mixerChannel(), -1);  // the channel went back to the pool
    EXPECT_EQ(audio.channelsInUse(), 0);
  }
}

TEST_F(AudioSourceTest, LoopingClipKeepsPlayingAndItsTimeWraps) {
  auto& s = speaker(fileClip("engine_hum.wav"), true);
  s.play();
  seconds(3.25);
  EXPECT_TRUE(s.isPlaying());
  // 3.25 s of play leaving 0.25 s means that whole passes of the clip filled the first 3 s.
  EXPECT_NEAR(s.time(), 0.25, 1e-3);
  // Asks SDL_mixer itself, so the source's own bookkeeping cannot hide a channel that has fallen
  // silent.
  EXPECT_EQ(Mix_Playing(s.mixerChannel()), 1);
}

TEST_F(AudioSourceTest, PitchSetsTheRateTheClipsTimeAndItsEndFollow) {
  // Two seconds of clip: at double rate the first second of wall time plays 1.5 s of it
  // (half a second at 1, half at 2), then half a second at half rate plays 0.25 s more.
  auto& s = speaker(std::make_shared<AudioClip>("tone", 2.0f));
  s.play();
  seconds(0.5);
  s.setPitch(2);
  seconds(0.5);
  EXPECT_NEAR(s.time(), 1.5, 1e-3);
  s.pause();
  seconds(1);
  EXPECT_NEAR(s.time(), 1.5, 1e-3);  // a pause holds the place whatever the rate
  s.unPause();
  s.setPitch(0.5f);
  seconds(0.5);
  EXPECT_NEAR(s.time(), 1.75, 1e-3);
  EXPECT_TRUE(s.isPlaying());
  seconds(0.5 + kFrame);
  EXPECT_FALSE(s.isPlaying());  // the last quarter second of clip took half a second

  struct Case {
    float asked, kept;
  };
  // Out-of-range pitches go to the nearer limit. NaN needs a rule of its own, falling back to 1,
  // because every ordered comparison with it is false and a plain clamp would let it through.
  for (const Case c : {Case{10, AudioSource::kMaxPitch}, Case{0, AudioSource::kMinPitch},
                       Case{-3, AudioSource::kMinPitch}, Case{std::nanf(""), 1}, Case{1.25f, 1.25f}}) {
    s.setPitch(c.asked);
    EXPECT_EQ(s.pitch(), c.kept) << c.asked;
  }
}

TEST_F(AudioSourceTest, APitchedLoopPlaysOnItsChannel) {
  auto& s = speaker(fileClip("engine_hum.wav"), true);
  s.setPitch(1.25f);
  s.play();
  seconds(2);
  EXPECT_TRUE(s.isPlaying());
  // Two seconds at rate 1.25 use up 2.5 s of clip, wrapped at the clip's length.
  EXPECT_NEAR(s.time(), std::fmod(2.5, s.clip->length()), 1e-3);
  EXPECT_EQ(Mix_Playing(s.mixerChannel()), 1);
}

TEST_F(AudioSourceTest, MasterVolumeScalesEffectiveVolume) {
  struct Case {
    float volume;
    bool mute;
    float master;
    float expected;
  };
  // Volume and master are each limited to 0..1 before they are multiplied: 0.8 with master 3 gives
  // 0.8, whereas limiting only the product, 2.4, would give 1.
  const Case cases[] = {
      {1, false, 1, 1}, {0.5f, false, 1, 0.5f}, {0.5f, false, 0.5f, 0.25f}, {1, false, 0, 0},
      {1, true, 1, 0},  {2, false, 1, 1},       {0.8f, false, 3, 0.8f},     {1, false, -1, 0},
  };
  auto& s = speaker(fileClip("engine_hum.wav"), true);
  s.play();
  for (const auto& c : cases) {
    s.volume = c.volume;
    s.mute = c.mute;
    audio.setMasterVolume(c.master);
    frames(1);  // volume and mute reach the mixer at the next frame
    EXPECT_NEAR(s.effectiveVolume(), c.expected, 1e-6) << c.volume << " " << c.mute << " " << c.master;
    // A volume of -1 makes Mix_Volume report the level without changing it. The mixer works in
    // whole steps up to 128, rounded to the nearest: 0.25 gives 32, and 0.8 gives 102.4, so 102.
    EXPECT_EQ(Mix_Volume(s.mixerChannel(), -1), static_cast<int>(c.expected * MIX_MAX_VOLUME + 0.5f));
  }
  // The master volume reaches playing channels at once.
  s.volume = 1;
  s.mute = false;
  frames(1);
  audio.setMasterVolume(0);
  EXPECT_EQ(Mix_Volume(s.mixerChannel(), -1), 0);
}

TEST_F(AudioSourceTest, ManySourcesPlayAtOnceOnTheirOwnChannels) {
  auto clip = fileClip("engine_hum.wav");
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 40; ++i) {
    sources.push_back(&speaker(clip, true));
    sources.back()->play();
  }
  std::set<int> channels;
  for (auto* s : sources) channels.insert(s->mixerChannel());
  // The set drops duplicates, so 40 entries mean that no two sources share a channel; -1 would be
  // a source that got none.
  EXPECT_EQ(channels.size(), 40u);
  EXPECT_FALSE(channels.contains(-1));
  EXPECT_GE(audio.channelCount(), 40);
  for (auto* s : sources) s->stop();
  // No frame runs after the stops, so stop() has to hand its channel back at once.
  EXPECT_EQ(audio.channelsInUse(), 0);
}

TEST_F(AudioSourceTest, PlayOnAwakeFollowsSwitchingOnAndOff) {
  auto& obj = engine->createObject("Horn");
  // Switched off before the component is added, so that clip and loop are in place when the source
  // first wakes.
  obj.setActive(false);
  auto& s = obj.addComponent<AudioSource>();
  s.clip = fileClip("reverse_beeper.wav");
  s.loop = true;
  obj.setActive(true);
  EXPECT_TRUE(s.isPlaying());
  obj.setActive(false);
  EXPECT_FALSE(s.isPlaying());
  {
    // Listens for warnings in this block only, around the one play() call that should be refused.
    LogCapture warnings(LogLevel::Warning);
    s.play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_THAT(warnings.all(), HasSubstr("'Horn' cannot play while it is switched off"));
  }
  s.playOnAwake = false;
  obj.setActive(true);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, DestroyingASourceFreesItsChannel) {
  auto& s = speaker(fileClip("engine_hum.wav"), true);
  s.play();
  EXPECT_EQ(audio.channelsInUse(), 1);
  engine->destroy(*s.gameObject());
  // Reading the count after a frame makes the check hold whether the object goes at once or during
  // that frame.
  frames(1);
  EXPECT_EQ(audio.channelsInUse(), 0);
}

// With no device open, clips still know their length but hold no samples, and sources get no
// channel, so the clock alone carries their state.
class NoDeviceTest : public AudioSourceTest {
 protected:
  NoDeviceTest() : AudioSourceTest(AudioOptions{.openDevice = false}) {}
};

TEST_F(NoDeviceTest, SourcesKeepTheirStateByTheClock) {
  ASSERT_FALSE(audio.deviceOpen());
  auto clip = fileClip("level_complete.wav");
  ASSERT_NE(clip, nullptr);
  EXPECT_FALSE(clip->hasSamples());
  EXPECT_NEAR(clip->length(), 1.8, 1e-3);
  auto& s = speaker(clip);
  s.play();
  EXPECT_EQ(s.mixerChannel(), -1);
  seconds(1.75);
  EXPECT_TRUE(s.isPlaying());
  // 1.75 + 0.05 + 1/60 is about 1.817 s, just past the clip's 1.8 s.
  seconds(0.05 + kFrame);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, DeviceTimingEndsWhenTheMixerIsDone) {
  // A second system with device timing replaces the first for this case.
  engine = std::make_unique<Engine>();
  // The fixture's `audio` went with the old engine, so this test goes through `mixer` from here
  // on.
  auto& mixer = engine->addSubsystem<AudioSystem>(AudioOptions{.timing = AudioTiming::Device});
  auto& s = engine->createObject("Click").addComponent<AudioSource>();
  s.clip = mixer.loadClip(kDataDir + "/audio/click.wav");
  s.play();
  ASSERT_GE(s.mixerChannel(), 0);
  // The mixer plays in real time, whatever the frame clock says.
  for (int i = 0; i < 200 && s.isPlaying(); ++i) {
    // A step of 0 keeps the frame clock still, so only the mixer finishing can end the source. The
    // 200 turns of 5 ms limit the wait to roughly a second.
    engine->frame(0);
    SDL_Delay(5);
  }
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(mixer.channelsInUse(), 0);
}

// Registers the audio components from a constructor, so that the namespace-scope object below does
// it once, before the tests run, and scene data can name "AudioSource".
struct Registered {
  Registered() { registerAudioComponents(ComponentRegistry::get()); }
};
const Registered registered;

class AudioSceneDataTest : public AudioSourceTest {
 protected:
  // Takes the JSON text of the component objects and splices it into the array of a single object
  // named "Radio".
  void load(const std::string& components) {
    loader.loadDocument(
        *engine, nlohmann::json::parse(R"({"objects": [{"name": "Radio", "components": [)" + components + "]}]}"),
        "radio.json");
  }
  AudioSource* radio() { return engine->find("Radio")->getComponent<AudioSource>(); }
  TempDir dir;
  // Declared after `dir` because it is initialized from that path; relative clip paths in the
  // scene are looked up there.
  SceneLoader loader{dir.path()};
};

TEST_F(AudioSceneDataTest, SourcesAndClipsComeFromSceneData) {
  // 2000 frames at 8000 a second make the 0.25 s expected below.
  dir.write("audio/beep.wav", makeWav({8000, 1, 2000}));
  load(R"({"type": "AudioSource", "clip": "audio/beep.wav", "volume": 0.5, "mute": true, "loop": true,
           "playOnAwake": false})");
  auto* s = radio();
  ASSERT_TRUE(s && s->clip);
  EXPECT_EQ(s->clip->name(), "beep");
  EXPECT_NEAR(s->clip->length(), 0.25, 1e-3);
  EXPECT_EQ(s->volume, 0.5f);
  EXPECT_TRUE(s->mute);
  EXPECT_TRUE(s->loop);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSceneDataTest, PackagedSoundsAndNullClips) {
  if (!std::filesystem::exists(kFreedesktopSounds + "complete.oga")) GTEST_SKIP() << "sound-theme-freedesktop missing";
  // This path is absolute while the loader is rooted in the temporary directory, so it has to be
  // used as it stands.
  load(R"({"type": "AudioSource", "clip": ")" + kFreedesktopSounds + R"(complete.oga"})");
  ASSERT_TRUE(radio()->clip);
  EXPECT_EQ(radio()->clip->name(), "complete");
  EXPECT_TRUE(radio()->isPlaying());  // plays on awake by default
  // Clears the first Radio, so that find() cannot return it after the second load.
  engine->destroyAllObjects(false);
  load(R"({"type": "AudioSource", "clip": null})");
  EXPECT_EQ(radio()->clip, nullptr);
}

TEST_F(AudioSceneDataTest, BadClipValues) {
  // A value of the wrong type is an error in the scene itself, so loading throws and the message
  // names the field.
  EXPECT_THAT([&] { load(R"({"type": "AudioSource", "clip": 3})"); },
              ::testing::ThrowsMessage<SceneLoadError>(HasSubstr("clip")));
  // A missing file is logged and leaves the clip empty; the scene still loads.
  LogCapture errors;
  load(R"({"type": "AudioSource", "clip": "audio/gone.wav"})");
  EXPECT_EQ(radio()->clip, nullptr);
  EXPECT_THAT(errors.all(), HasSubstr("audio/gone.wav"));
}

}  // namespace
}  // namespace hauler::test
