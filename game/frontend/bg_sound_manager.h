#pragma once
// The music player: one looping clip at a time on its own source, for the whole run.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/ref.h"

namespace hauler {

class AudioClip;
class AudioSource;
class Engine;

class BGSoundManager : public Component {
 public:
  /// The music player; created on an object named "BGSoundManager" when there is none.
  static BGSoundManager& Instance(Engine& engine);

  /// Plays `clip` looping from its start, even when it is already playing.
  void PlayAudioClip(const std::shared_ptr<AudioClip>& clip);
  void StopPlaying();
  /// Volume in percent, 0 to 100.
  void SetVolume(float percent);
  bool IsMute() const;
  void IsMute(bool mute);
  void ResumeSound();
  void PauseSound();

  AudioSource* source() const { return source_.get(); }

  void awake() override;

 private:
  static inline ::hauler::Instance<BGSoundManager> _instance;
  Ref<AudioSource> source_;
};

}  // namespace hauler
