/*
 * Plays clips by slot number through the scene's sound player and follows them to two places. Slot
 * 0 drives the single looping music source, while the effect slots share a pool of sources that
 * grows only when no source is idle. The music source and the pool outlive a scene change, but the
 * player does not, so each test starts the in-game scene before it asks for a sound.
 */
#include <gmock/gmock.h>

#include "engine/audio/audio_source.h"
#include "game/frontend/bg_sound_manager.h"
#include "game/frontend/sound_manager.h"
#include "tests/game/level/level_play_fixture.h"

namespace hauler::test {
namespace {

class SoundPlayersTest : public LevelPlayFixture {
 protected:
  // Dereferences the current instance, so it may be called only while the in-game scene is loaded;
  // the scene-load test compares the instance with nullptr instead.
  AudioClipManager& player() { return *AudioClipManager::Instance(*engine); }
  const std::vector<Ref<PlaySound>>& pool() { return SoundManager::Instance(*engine).pool(); }
};

TEST_F(SoundPlayersTest, SlotZeroRestartsTheLoopingMusicEveryTime) {
  startScene();
  AudioSource& music = *BGSoundManager::Instance(*engine).source();
  EXPECT_EQ(music.clip, this->music) << "the scene's music went into slot 0 and plays";
  EXPECT_TRUE(music.isPlaying());
  EXPECT_TRUE(music.loop);
  run(2);
  EXPECT_NEAR(music.time(), 2, 0.05);
  // The source is about 2 s into a 20 s clip, so a time of 0 can come only from a restart, not
  // from the loop wrapping round.
  player().Play(0);
  EXPECT_NEAR(music.time(), 0, 1e-6);
  run(0.5);
  player().Play(0);
  EXPECT_NEAR(music.time(), 0, 1e-6);
}

TEST_F(SoundPlayersTest, EffectsTakeTheFirstIdleSourceAndAddOneOnlyWhenAllAreBusy) {
  startScene();
  player().Play(2);
  player().Play(5);
  ASSERT_EQ(pool().size(), 2u) << "two effects in one frame use two sources";
  EXPECT_EQ(pool()[0]->gameObject()->name(), "1");
  EXPECT_EQ(pool()[1]->gameObject()->name(), "2");
  run(1.1);  // both 1-second clips are over
  player().Play(6);
  EXPECT_EQ(pool().size(), 2u);
  EXPECT_TRUE(pool()[0]->isPlayingClip) << "the first idle source is reused";
  EXPECT_FALSE(pool()[1]->isPlayingClip);
}

TEST_F(SoundPlayersTest, MissingSlotsAndEmptySlotsPlayNothing) {
  startScene();
  // Slot 3 exists but holds no clip; 7 is one past the fixture's seven slots (0 to 6) and -1 lies
  // before the first.
  player().Sounds[3] = nullptr;
  EXPECT_FALSE(player().canPlay(3));
  EXPECT_FALSE(player().canPlay(7));
  EXPECT_FALSE(player().canPlay(-1));
  player().Play(3);
  player().Play(7);
  EXPECT_TRUE(pool().empty());
}

TEST_F(SoundPlayersTest, ASceneLoadStopsEffectsButNotTheMusic) {
  startScene();
  player().Play(2);
  AudioSource& effect = *pool()[0]->source();
  ASSERT_TRUE(effect.isPlaying());
  engine->scenes().loadScene("MainMenu");
  frames(1, kFrame);
  EXPECT_FALSE(effect.isPlaying());
  EXPECT_TRUE(BGSoundManager::Instance(*engine).source()->isPlaying());
  EXPECT_EQ(AudioClipManager::Instance(*engine), nullptr) << "the sound player went with its scene";
}

TEST_F(SoundPlayersTest, WhilePausedABusySourceStaysBusyAndNewEffectsAddSources) {
  startScene();
  player().Play(2);
  gm->PauseClick();  // plays a click too
  ASSERT_EQ(pool().size(), 2u);
  // 3 s is longer than the 1 s clips, so without the pause both sources would be idle and the next
  // Play would reuse one instead of adding a third.
  run(3);
  EXPECT_TRUE(pool()[0]->isPlayingClip);
  player().Play(5);
  EXPECT_EQ(pool().size(), 3u);
}

TEST_F(SoundPlayersTest, VolumeAndMuteReachEveryPooledSource) {
  startScene();
  player().Play(2);
  player().Play(5);
  auto& effects = SoundManager::Instance(*engine);
  // The volume is given in percent: 40 arrives at each source as 0.4.
  effects.SetVolume(40);
  effects.IsMute(true);
  for (auto& s : pool()) {
    EXPECT_FLOAT_EQ(s->source()->volume, 0.4f);
    EXPECT_TRUE(s->source()->mute);
  }
  run(1.1);
  // After 1.1 s both sources are idle, so the first two calls reuse them and the third has to
  // create source 2, which did not exist when the mute was set.
  player().Play(6);
  player().Play(6);
  player().Play(6);
  EXPECT_TRUE(pool()[2]->source()->mute) << "new sources take the mute state";
}

}  // namespace
}  // namespace hauler::test
