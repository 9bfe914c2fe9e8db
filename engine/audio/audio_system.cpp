#include "engine/audio/audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer_library.h"
#include "engine/audio/mixer_samples.h"
#include "engine/audio/sound_files.h"
#include "engine/audio/stream_reader.h"
#include "engine/audio/stream_ring.h"
#include "engine/audio/voice.h"
#include "engine/audio/wav_frame_source.h"
#include "engine/audio/wav_layout.h"
#include "engine/core/log.h"

namespace hauler {
namespace {

int mixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Bytes of silence the carrier chunk loops over; any length works.
constexpr std::size_t kCarrierBytes = 4096;

// Frames of a streamed track read as its voice starts, so it sounds before the reader wakes.
constexpr std::size_t kFirstReadFrames = 4096;

// The level the mixer's own conversion gives a 16-bit sample when it changes a clip's
// channels: through floats scaled by 1/32768 and back by 32767, rounded to nearest, so a kept
// mono clip plays the very samples a decoded one did.
std::int16_t convertedLevel(std::int16_t v) {
  return static_cast<std::int16_t>(std::lrintf(static_cast<float>(v) * (1.0f / 32768.0f) * 32767.0f));
}

// A clip named by its file, `seconds` long.
std::shared_ptr<AudioClip> namedClip(const std::string& path, double seconds) {
  return std::make_shared<AudioClip>(std::filesystem::path(path).stem().string(), static_cast<float>(seconds), path);
}

}  // namespace

AudioSystem::AudioSystem(AudioOptions options, std::unique_ptr<AudioDevice> opening) : options_(options) {
  if (options_.openDevice) {
    mixerDevice_ = opening ? std::move(opening) : std::make_unique<AudioDevice>(options_.frequency);
    deviceOpen_ = mixerDevice_->waitOpen();
    if (deviceOpen_) mix_ = &mixerDevice_->mixer();
  }
  if (deviceOpen_) {
    driver_ = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
    const int channels = std::max(1, options_.initialChannels);
    mix_->allocateChannels(channels);
    owners_.assign(static_cast<std::size_t>(channels), nullptr);
    voices_.resize(owners_.size());
    Uint16 format = 0;
    mix_->querySpec(&device_.frequency, &format, &device_.channels);
    device_.bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    // Voices read 16-bit samples; another device format plays clips as they are, unpitched.
    if (format == AUDIO_S16SYS) {
      silence_.assign(kCarrierBytes, 0);
      if (Mix_Chunk* chunk = mix_->quickLoadRaw(silence_.data(), static_cast<Uint32>(silence_.size())))
        carrier_ = std::make_unique<AudioClip::Samples>(chunk, mix_->freeChunk);
    }
  }
}

AudioSystem::~AudioSystem() {
  for (auto*& owner : owners_)
    if (owner) owner->detachFromMixer();
  if (deviceOpen_) {
    mix_->haltChannel(-1);
    for (auto& voice : voices_)
      if (voice) endStream(*voice);
    // Cached clips may outlive the mixer in sources that are still around; free their
    // samples while the mixer can still take them back.
    for (auto& [path, clip] : clips_) clip->samples_.reset();
    carrier_.reset();
  }
  mixerDevice_.reset();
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
    // Only voices can play from a file; without them (a device that is not 16-bit) every
    // clip is decoded.
    std::string error;
    const auto layout = carrier_ ? readWavLayout(key, error) : std::nullopt;
    // Anything else is decoded by the mixer, which names any fault.
    if (layout && layout->pcm16()) clip = streamedClip(key, *layout);
    if (layout && layout->pcm16() && !clip) clip = keptClip(key, *layout);
    if (!clip) clip = decodeClip(key);
  } else {
    clip = describeClip(key);
  }
  if (!clip) return nullptr;
  clips_.emplace(key, clip);
  return clip;
}

std::shared_ptr<AudioClip> AudioSystem::streamedClip(const std::string& path, const WavLayout& layout) {
  const double deviceBytes = layout.seconds() * device_.frequency * device_.channels * device_.bytesPerSample;
  if (deviceBytes < static_cast<double>(options_.streamFromBytes)) return nullptr;
  auto clip = namedClip(path, layout.seconds());
  clip->samples_ = std::make_unique<AudioClip::Samples>(path, layout);
  return clip;
}

std::shared_ptr<AudioClip> AudioSystem::keptClip(const std::string& path, const WavLayout& layout) {
  if (layout.frames == 0) return nullptr;
  // Resampling and mixing down stay with the mixer's decoder; a mono clip on a stereo device
  // feeds both sides from one sample, at half the memory of a decoded one.
  const bool sameLayout = layout.channels == device_.channels;
  if (layout.rate != static_cast<std::uint32_t>(device_.frequency) || !(sameLayout || layout.channels == 1))
    return nullptr;
  std::vector<std::int16_t> frames = readWavSamples(path, layout);
  if (frames.empty()) return nullptr;
  if (!sameLayout) std::transform(frames.begin(), frames.end(), frames.begin(), convertedLevel);
  auto clip = namedClip(path, layout.seconds());
  clip->samples_ = std::make_unique<AudioClip::Samples>(std::move(frames), layout.channels);
  return clip;
}

std::shared_ptr<AudioClip> AudioSystem::decodeClip(const std::string& path) {
  Mix_Chunk* chunk = mix_->loadWavRw(SDL_RWFromFile(path.c_str(), "rb"), 1);
  if (!chunk) {
    logError("Audio clip '", path, "' cannot be decoded: ", SDL_GetError());
    return nullptr;
  }
  // The chunk holds samples in the device's format; its size gives the exact length.
  const int frequency = device_.frequency;
  const double frameBytes = static_cast<double>(device_.bytesPerSample) * device_.channels;
  const double seconds = frequency > 0 && frameBytes > 0 ? chunk->alen / frameBytes / frequency : 0.0;
  auto clip = namedClip(path, seconds);
  clip->samples_ = std::make_unique<AudioClip::Samples>(chunk, mix_->freeChunk);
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
  mix_->allocateChannels(static_cast<int>(grown));
  owners_.resize(grown, nullptr);
  voices_.resize(grown);
  return static_cast<int>(first);
}

int AudioSystem::startChannel(AudioSource& owner, const AudioClip& clip, bool loop, float volume, float pitch) {
  if (!deviceOpen_ || !clip.hasSamples()) return -1;
  const int channel = freeChannel();
  mix_->volume(channel, mixerVolume(volume));
  const bool started = carrier_ ? startVoice(channel, clip, loop, pitch)
                                : mix_->playChannelTimed(channel, clip.samples()->chunk, loop ? -1 : 0, -1) >= 0;
  if (!started) {
    logWarning("Audio clip '", clip.name(), "' cannot start: ", SDL_GetError());
    return -1;
  }
  owners_[static_cast<std::size_t>(channel)] = &owner;
  return channel;
}

bool AudioSystem::startVoice(int channel, const AudioClip& clip, bool loop, float pitch) {
  voices_.resize(owners_.size());
  auto& voice = voices_[static_cast<std::size_t>(channel)];
  if (!voice) voice = std::make_unique<Voice>();
  const int frequency = device_.frequency, outputs = device_.channels;
  // The channel is free (so the audio thread leaves this voice alone) and keeps an effect
  // registered before it starts, so no block of bare silence slips out first.
  const AudioClip::Samples& from = *clip.samples();
  voice->channels = std::max(1, outputs);
  voice->stream.reset();
  if (from.streamed) {
    auto source = WavFrameSource::open(from.path, *from.streamed);
    if (!source) {
      SDL_SetError("cannot open %s", from.path.c_str());
      return false;
    }
    const auto& layout = *from.streamed;
    voice->stream = std::make_shared<StreamRing>(std::move(source), layout.frames, layout.channels, loop);
    // The track's opening is read here, as its voice starts; the reader reads the rest ahead.
    voice->stream->refill(kFirstReadFrames);
    if (!reader_) reader_ = std::make_unique<StreamReader>();
    reader_->add(voice->stream);
    voice->label = clip.name();
    voice->samples = nullptr;
    voice->frames = static_cast<std::size_t>(layout.frames);
    voice->sourceChannels = layout.channels;
    voice->rateScale = frequency > 0 ? static_cast<double>(layout.rate) / frequency : 1.0;
  } else if (from.chunk) {
    voice->samples = reinterpret_cast<const Sint16*>(from.chunk->abuf);
    voice->frames = from.chunk->alen / sizeof(Sint16) / static_cast<std::size_t>(voice->channels);
    voice->sourceChannels = voice->channels;
    voice->rateScale = 1;
  } else {
    voice->samples = from.frames.data();
    voice->frames = from.frames.size() / static_cast<std::size_t>(from.channels);
    voice->sourceChannels = from.channels;
    voice->rateScale = 1;
  }
  voice->loop = loop;
  voice->position = 0;
  voice->rate.store(pitch, std::memory_order_relaxed);
  voice->finished.store(false, std::memory_order_relaxed);
  if (mix_->registerEffect(channel, &Voice::render, nullptr, voice.get()) != 0) {
    if (mix_->playChannelTimed(channel, carrier_->chunk, -1, -1) >= 0) return true;
    mix_->unregisterAllEffects(channel);
  }
  voice->stream.reset();
  return false;
}

void AudioSystem::endStream(Voice& voice) {
  if (!voice.stream) return;
  if (const std::uint64_t dry = voice.stream->underrunFrames(); dry > 0 && device_.frequency > 0)
    logWarning("Audio clip '", voice.label, "' played ", toText(1000.0 * static_cast<double>(dry) / device_.frequency),
               " ms of silence: its file was read too slowly");
  voice.stream.reset();
}

void AudioSystem::releaseChannel(int channel) {
  if (channel < 0 || channel >= channelCount()) return;
  mix_->haltChannel(channel);
  owners_[static_cast<std::size_t>(channel)] = nullptr;
  // The halted channel's voice is the game thread's again: its file can close.
  if (auto& voice = voices_[static_cast<std::size_t>(channel)]) endStream(*voice);
}

void AudioSystem::pauseChannel(int channel) {
  if (channel >= 0 && mix_) mix_->pause(channel);
}

void AudioSystem::resumeChannel(int channel) {
  if (channel >= 0 && mix_) mix_->resume(channel);
}

void AudioSystem::setChannelVolume(int channel, float volume) {
  if (channel >= 0 && mix_) mix_->volume(channel, mixerVolume(volume));
}

void AudioSystem::setChannelPitch(int channel, float pitch) {
  if (channel < 0 || static_cast<std::size_t>(channel) >= voices_.size()) return;
  if (auto& voice = voices_[static_cast<std::size_t>(channel)]) voice->rate.store(pitch, std::memory_order_relaxed);
}

bool AudioSystem::channelFinished(int channel) const {
  if (channel < 0) return false;
  if (static_cast<std::size_t>(channel) < voices_.size() && carrier_)
    if (const auto& voice = voices_[static_cast<std::size_t>(channel)]) return voice->finished.load();
  return !mix_ || mix_->playing(channel) == 0;
}

}  // namespace hauler
