/*
 * Plays effects through a pool of PlaySound components, each driving one AudioSource. A request
 * takes the first idle one or creates another, then runs its PlayClip routine, which holds the
 * busy flag for the clip's length. Volume and mute changes travel the other way, as events that
 * each enabled PlaySound subscribes to.
 */
#include "game/frontend/sound_manager.h"

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_loader.h"

namespace hauler {

void FieldCodec<SoundSourceTemplate>::read(const nlohmann::json& j, LoadContext& ctx, SoundSourceTemplate& out) {
  if (j.is_null()) {
    out = {};
    return;
  }
  if (!j.is_string()) throw SceneDataError("expected a prefab path or null");
  out.path = j.get<std::string>();
  // The path is relative and gets used long after loading, when a source is created, so the folder
  // is kept with it.
  out.dataDir = ctx.dataDir();
}

SoundManager& SoundManager::Instance(Engine& engine) {
  // A published instance counts only while it is alive and still attached to an object; otherwise
  // the scene is searched before a new one is made.
  if (auto* known = _instance.get(); known && !known->isDestroyed() && known->gameObject()) return *known;
  if (auto* found = engine.findObjectOfType<SoundManager>(true)) {
    _instance.publish(*found);
    return *found;
  }
  GameObject& obj = engine.createObject("SoundManager");
  return obj.addComponent<SoundManager>();  // awake publishes it
}

void SoundManager::awake() {
  _instance.publish(*this);
  engine().markPersistent(gameObject()->root());
  // Effects of the old scene must not ring on into the new one.
  sceneListener_ = engine().scenes().addLoadedListener([this](const SceneInfo&) {
    for (auto& s : AudioSources)
      if (auto* p = s.get()) p->StopPlaying();
  });
}

// The listener captures `this`, so it has to go before the component does. Zeroing the id makes a
// second call harmless.
void SoundManager::onDestroy() {
  if (sceneListener_) engine().scenes().removeLoadedListener(sceneListener_);
  sceneListener_ = 0;
}

void SoundManager::PlayAudioClip(const std::shared_ptr<AudioClip>& clip, float volume) {
  if (!clip) return;
  PlaySound* idle = nullptr;
  // Searches in creation order and skips dead references. Three overlapping effects grow the pool
  // to three; a fourth that starts after one has ended reuses that one's source.
  for (auto& s : AudioSources)
    if (auto* p = s.get(); p && !p->isPlayingClip) {
      idle = p;
      break;
    }
  if (!idle) idle = &CreateAudioSource();
  startRoutine(idle->PlayClip(clip, volume));
}

void SoundManager::PlayAudioClip(int clipNo) {
  if (clipNo < 0 || clipNo >= static_cast<int>(Clips.size())) return;
  PlayAudioClip(Clips[static_cast<std::size_t>(clipNo)], 1.0f);
}

// The template stays set for later calls, but matters only when the pool has to grow: an idle
// source is reused whatever it was made from.
void SoundManager::PlayAudioClip(const SoundSourceTemplate& templ, const std::shared_ptr<AudioClip>& clip) {
  customSourceTemplate = templ;
  PlayAudioClip(clip, 1.0f);
}

void SoundManager::PlayAudioClip(const SoundSourceTemplate& templ, int clipNo) {
  customSourceTemplate = templ;
  PlayAudioClip(clipNo);
}

PlaySound& SoundManager::CreateAudioSource() {
  GameObject* obj = nullptr;
  AudioSource* src = nullptr;
  if (!customSourceTemplate.empty()) {
    obj = &SceneLoader(customSourceTemplate.dataDir).instantiate(engine(), customSourceTemplate.path, gameObject());
    src = obj->getComponent<AudioSource>();
  }
  if (!obj) obj = &engine().createObject("AudioSource", gameObject());
  // Covers both the plain object and a prefab without an AudioSource. playOnAwake is off so that
  // the source stays silent until PlayClip starts it.
  if (!src) {
    src = &obj->addComponent<AudioSource>();
    src->playOnAwake = false;
  }
  auto& player = obj->addComponent<PlaySound>();
  player.bind(*this, *src);
  // A source created while muted has missed the mute event, so it copies the stored state here.
  src->mute = isMute_;
  src->volume = 1.0f;
  AudioSources.push_back(Ref<PlaySound>(std::static_pointer_cast<PlaySound>(player.shared_from_this())));
  // Named after the pool size including itself, so the first source is "1".
  obj->setName(std::to_string(AudioSources.size()));
  return player;
}

// The event carries a factor, not a percentage: 50 is broadcast as 0.5.
void SoundManager::SetVolume(float percent) { SetVolumeEvent.broadcast(percent * 0.01f); }

void SoundManager::IsMute(bool mute) {
  isMute_ = mute;
  MuteEvent.broadcast(mute);
}

// Drops the old subscriptions first, while manager_ still points to the manager that issued their
// ids. Subscribing here is needed because an onEnable that ran before bind had no manager and did
// nothing.
void PlaySound::bind(SoundManager& manager, AudioSource& source) {
  unsubscribe();
  manager_ = Ref<SoundManager>(std::static_pointer_cast<SoundManager>(manager.shared_from_this()));
  source_ = Ref<AudioSource>(std::static_pointer_cast<AudioSource>(source.shared_from_this()));
  if (isActiveAndEnabled()) subscribe();
}

// `clip` must not be null, as its length is read for the wait. Taking the pointer by value keeps
// the clip alive in the routine until the wait is over.
Routine PlaySound::PlayClip(std::shared_ptr<AudioClip> clip, float volume) {
  isPlayingClip = true;
  if (auto* src = source()) {
    src->volume = volume;
    src->loop = false;
    src->clip = clip;
    src->play();
  }
  co_await WaitForSeconds{clip->length()};
  isPlayingClip = false;
}

// Leaves isPlayingClip alone, so the source still counts as busy until PlayClip's wait ends.
void PlaySound::StopPlaying() {
  if (auto* src = source()) src->stop();
}

void PlaySound::HandleMuteEvent(bool isMute) {
  if (auto* src = source()) src->mute = isMute;
}

void PlaySound::HandleSetVolumeEvent(float volume) {
  if (auto* src = source()) src->volume = volume;
}

// Ids start at 1, so 0 means not subscribed. The volume id stands for both subscriptions, which
// are made and dropped together; testing it stops a repeated call from registering the handlers
// twice.
void PlaySound::subscribe() {
  auto* m = manager_.get();
  if (!m || volumeSubscription_) return;
  volumeSubscription_ = m->SetVolumeEvent.subscribe([this](float v) { HandleSetVolumeEvent(v); });
  muteSubscription_ = m->MuteEvent.subscribe([this](bool on) { HandleMuteEvent(on); });
}

// May run twice, from onDisable and then onDestroy: the ids are 0 by then and match no listener.
void PlaySound::unsubscribe() {
  if (auto* m = manager_.get()) {
    m->SetVolumeEvent.unsubscribe(volumeSubscription_);
    m->MuteEvent.unsubscribe(muteSubscription_);
  }
  volumeSubscription_ = muteSubscription_ = 0;
}

void PlaySound::onEnable() { subscribe(); }
void PlaySound::onDisable() { unsubscribe(); }
void PlaySound::onDestroy() { unsubscribe(); }

}  // namespace hauler
