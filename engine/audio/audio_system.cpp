#include "engine/audio/audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/audio_source.h"
#include "engine/audio/mixer_samples.h"
#include "engine/audio/sound_files.h"
#include "engine/core/log.h"

namespace hauler {
namespace {

int mixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

AudioSystem::AudioSystem(AudioOptions options) : options_(options) {
  if (options_.openDevice) deviceOpen_ = openDevice();
  if (deviceOpen_) {
    driver_ = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
    const int channels = std::max(1, options_.initialChannels);
    Mix_AllocateChannels(channels);
    owners_.assign(static_cast<std::size_t>(channels), nullptr);
  }
}

AudioSystem::~AudioSystem() {
  for (auto*& owner : owners_)
    if (owner) owner->detachFromMixer();
  if (deviceOpen_) {
    Mix_HaltChannel(-1);
    // Cached clips may outlive the mixer in sources that are still around; free their
    // samples while the mixer can still take them back.
    for (auto& [path, clip] : clips_) clip->samples_.reset();
    Mix_CloseAudio();
    Mix_Quit();
  }
  if (sdlAudioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioSystem::openDevice() {
  auto tryOpen = [this] {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(options_.frequency, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
      sdlAudioInit_ = true;
      return true;
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  };
  if (tryOpen()) {
    Mix_Init(MIX_INIT_OGG);
    return true;
  }
  const std::string why = SDL_GetError();
  const char* requested = SDL_GetHint(SDL_HINT_AUDIODRIVER);
  if (requested && std::string(requested) == "dummy") {
    logWarning("Audio is off: the silent sound driver cannot open (", why, ")");
    return false;
  }
  logWarning("No sound device (", why, "); sound goes to the silent driver");
  // The driver is picked when the audio subsystem starts, so the override is only needed for
  // that moment; later systems (tests choosing the disk driver) must see their own choice.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  const bool ok = tryOpen();
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (!ok) {
    logWarning("Audio is off: the silent sound driver cannot open either (", SDL_GetError(), ")");
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  return true;
}

void AudioSystem::setMasterVolume(float volume) {
  master_ = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
  for (auto* owner : owners_)
    if (owner) owner->applyVolume();
}

std::shared_ptr<AudioClip> AudioSystem::loadClip(const std::string& path) {
  const std::string key = std::filesystem::path(path).lexically_normal().string();
  if (auto it = clips_.find(key); it != clips_.end()) return it->second;
  if (!requireSoundFile(key)) return nullptr;
  std::shared_ptr<AudioClip> clip;
  if (deviceOpen_) {
    Mix_Chunk* chunk = Mix_LoadWAV(key.c_str());
    if (!chunk) {
      logError("Audio clip '", path, "' cannot be decoded: ", Mix_GetError());
      return nullptr;
    }
    // The chunk holds samples in the device's format; its size gives the exact length.
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    const double frameBytes = (SDL_AUDIO_BITSIZE(format) / 8.0) * channels;
    const double seconds = frequency > 0 && frameBytes > 0 ? chunk->alen / frameBytes / frequency : 0.0;
    clip = std::make_shared<AudioClip>(std::filesystem::path(key).stem().string(), static_cast<float>(seconds), key);
    clip->samples_ = std::make_unique<AudioClip::Samples>(chunk);
  } else {
    clip = describeClip(key);
    if (!clip) return nullptr;
  }
  clips_.emplace(key, clip);
  return clip;
}

int AudioSystem::channelsInUse() const {
  return static_cast<int>(std::count_if(owners_.begin(), owners_.end(), [](auto* o) { return o != nullptr; }));
}

void AudioSystem::beginFrame() {
  // refresh() may release its channel; indexing keeps the walk valid.
  for (std::size_t i = 0; i < owners_.size(); ++i)
    if (owners_[i]) owners_[i]->refresh();
}

int AudioSystem::freeChannel() {
  for (std::size_t i = 0; i < owners_.size(); ++i)
    if (!owners_[i]) return static_cast<int>(i);
  const std::size_t first = owners_.size();
  const std::size_t grown = std::max<std::size_t>(8, first * 2);
  Mix_AllocateChannels(static_cast<int>(grown));
  owners_.resize(grown, nullptr);
  return static_cast<int>(first);
}

int AudioSystem::startChannel(AudioSource& owner, const AudioClip& clip, bool loop, float volume) {
  if (!deviceOpen_ || !clip.hasSamples()) return -1;
  const int channel = freeChannel();
  Mix_Volume(channel, mixerVolume(volume));
  if (Mix_PlayChannel(channel, clip.samples()->chunk, loop ? -1 : 0) < 0) {
    logWarning("Audio clip '", clip.name(), "' cannot start: ", Mix_GetError());
    return -1;
  }
  owners_[static_cast<std::size_t>(channel)] = &owner;
  return channel;
}

void AudioSystem::releaseChannel(int channel) {
  if (channel < 0 || channel >= channelCount()) return;
  Mix_HaltChannel(channel);
  owners_[static_cast<std::size_t>(channel)] = nullptr;
}

void AudioSystem::pauseChannel(int channel) {
  if (channel >= 0) Mix_Pause(channel);
}

void AudioSystem::resumeChannel(int channel) {
  if (channel >= 0) Mix_Resume(channel);
}

void AudioSystem::setChannelVolume(int channel, float volume) {
  if (channel >= 0) Mix_Volume(channel, mixerVolume(volume));
}

bool AudioSystem::channelFinished(int channel) const { return channel >= 0 && Mix_Playing(channel) == 0; }

}  // namespace hauler
