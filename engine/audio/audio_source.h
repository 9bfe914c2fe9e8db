#pragma once
// A component that plays one clip at a time: music, an engine hum, a pooled sound effect.
//
// Playback follows the unscaled clock, like the sound it makes: pausing the game (time scale 0)
// does not pause a source; pause() does. A non-looping clip counts as ended once its length has
// passed since play() (paused time not counted), so game logic sees the same state with or
// without a sound device. `loop` is taken when play() starts; volume and mute apply each frame.
// The pitch (playback rate) applies at once: 2 plays an octave up and twice as fast, so a
// clip's time and its end follow the rate it was played at.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace hauler {

class AudioSystem;

class AudioSource : public Component {
 public:
  ~AudioSource() override;

  std::shared_ptr<AudioClip> clip;
  /// 0..1, multiplied by the master volume.
  float volume = 1;
  bool mute = false;
  bool loop = false;
  /// Plays the clip each time the source is switched on.
  bool playOnAwake = true;

  /// Starts the clip from the beginning (stopping what was playing); on a paused source
  /// with the same clip, carries on from the pause instead. Does nothing without a clip or
  /// while the source is switched off.
  void play();
  void stop();
  /// Holds the position; isPlaying() is false until unPause() or play().
  void pause();
  void unPause();

  /// Playback rate, clamped to kMinPitch..kMaxPitch (1 = as recorded).
  void setPitch(float rate);
  float pitch() const { return pitch_; }
  static constexpr float kMinPitch = 0.25f;
  static constexpr float kMaxPitch = 4.0f;

  /// True from play() until stop(), pause() or, for a non-looping clip, its end.
  bool isPlaying() const;
  bool isPaused() const { return state_ == State::Paused; }
  /// Seconds into the clip (within one pass for a loop); 0 when not playing or paused.
  float time() const;
  /// What the mixer is given: volume times master volume, 0 when muted.
  float effectiveVolume() const;
  /// Mixer channel in use, -1 when none (no device, or not playing).
  int mixerChannel() const { return channel_; }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // Called by the audio system.
  /// Once a frame while holding a channel: gives the channel back when the clip has ended,
  /// and passes on a changed volume.
  void refresh();
  void applyVolume();
  /// The audio system is going away: forget the channel, keep the logical state.
  void detachFromMixer();

 private:
  enum class State { Stopped, Playing, Paused };
  AudioSystem* audio() const;
  double now() const;
  /// Seconds into the clip's samples (looping passes included).
  double elapsed() const;
  bool ranOut() const;
  void releaseChannel();

  State state_ = State::Stopped;
  std::shared_ptr<AudioClip> current_;
  bool looping_ = false;
  // The clip position `anchorPos_` was reached at unscaled time `anchorTime_`; from there it
  // moves at the pitch. A pause holds the position in `anchorPos_`.
  double anchorTime_ = 0;
  double anchorPos_ = 0;
  float pitch_ = 1;
  AudioSystem* mixer_ = nullptr;  // set while holding a channel
  int channel_ = -1;
  float appliedVolume_ = -1;
};

}  // namespace hauler
