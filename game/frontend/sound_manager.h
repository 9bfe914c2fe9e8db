#pragma once
// The effects player: any number of effects at once on a pool of sources that grows when
// every source is busy and never shrinks, so it settles at the largest overlap. Lives for the
// whole run; every pooled source is stopped when a scene loads.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/instance.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace hauler {

class AudioClip;
class AudioSource;
class Engine;
class GameObject;
class PlaySound;

/// A prefab file whose object (with an AudioSource) is copied for each new pooled source.
struct SoundSourceTemplate {
  std::string path;  // relative to the data folder; empty for none
  std::filesystem::path dataDir;
  bool empty() const { return path.empty(); }
};

template <>
struct FieldCodec<SoundSourceTemplate> {
  static void read(const nlohmann::json& j, LoadContext& ctx, SoundSourceTemplate& out);
};

/// A broadcast to the pooled sources of one effects player.
template <class Arg>
class SoundEvent {
 public:
  int subscribe(std::function<void(Arg)> fn) {
    listeners_.emplace_back(nextId_, std::move(fn));
    return nextId_++;
  }
  void unsubscribe(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  void broadcast(Arg value) const {
    for (const auto& l : listeners_) l.second(value);
  }
  std::size_t size() const { return listeners_.size(); }

 private:
  std::vector<std::pair<int, std::function<void(Arg)>>> listeners_;
  int nextId_ = 1;
};

class SoundManager : public Component {
 public:
  SoundSourceTemplate customSourceTemplate;
  /// Clips addressed by number in PlayAudioClip(int).
  std::vector<std::shared_ptr<AudioClip>> Clips;
  SoundEvent<float> SetVolumeEvent;
  SoundEvent<bool> MuteEvent;

  /// The effects player; created on an object named "SoundManager" when there is none.
  static SoundManager& Instance(Engine& engine);

  /// Plays `clip` once on the first idle pooled source (a new one when all are busy).
  void PlayAudioClip(const std::shared_ptr<AudioClip>& clip, float volume);
  void PlayAudioClip(int clipNo);
  void PlayAudioClip(const SoundSourceTemplate& templ, const std::shared_ptr<AudioClip>& clip);
  void PlayAudioClip(const SoundSourceTemplate& templ, int clipNo);
  /// Volume in percent, 0 to 100, for every pooled source.
  void SetVolume(float percent);
  bool IsMute() const { return isMute_; }
  void IsMute(bool mute);
  PlaySound& CreateAudioSource();

  /// The pool, in creation order.
  const std::vector<Ref<PlaySound>>& pool() const { return AudioSources; }

  void awake() override;
  void onDestroy() override;

 private:
  static inline ::hauler::Instance<SoundManager> _instance;
  std::vector<Ref<PlaySound>> AudioSources;
  bool isMute_ = false;
  int sceneListener_ = 0;
};

/// One pooled source, on its own object under the effects player.
class PlaySound : public Component {
 public:
  /// True from the start of a clip until its length has passed (scaled time).
  bool isPlayingClip = false;

  /// Plays `clip` once and keeps the source busy for the clip's length; run by the effects player.
  Routine PlayClip(std::shared_ptr<AudioClip> clip, float volume);
  void StopPlaying();
  void HandleMuteEvent(bool isMute);
  void HandleSetVolumeEvent(float percent);

  AudioSource* source() const { return source_.get(); }
  /// Binds the source to its player; called when the player creates it.
  void bind(SoundManager& manager, AudioSource& source);

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void subscribe();
  void unsubscribe();
  Ref<SoundManager> manager_;
  Ref<AudioSource> source_;
  int volumeSubscription_ = 0;
  int muteSubscription_ = 0;
};

}  // namespace hauler
