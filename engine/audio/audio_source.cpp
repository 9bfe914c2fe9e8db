/*
 * Keeps a source's logical playback apart from the mixer channel that sounds it: the position
 * comes from a clock anchor and the pitch, so it advances even when no channel was granted. play()
 * asks the audio system for a channel; refresh() then either ends playback through stop() or
 * passes on a changed volume. The mixer pointer and channel number are set and cleared together.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace hauler {

AudioSource::~AudioSource() { releaseChannel(); }

AudioSystem* AudioSource::audio() const { return engine().get<AudioSystem>(); }

double AudioSource::now() const { return engine().time().unscaledTimeExact(); }

double AudioSource::elapsed() const {
  switch (state_) {
    case State::Playing:
      // Anchored at 3 s with pitch 2, half a second later this gives 3 + 0.5 * 2 = 4 s.
      return anchorPos_ + (now() - anchorTime_) * pitch_;
    case State::Paused:
      return anchorPos_;
    case State::Stopped:
      break;
  }
  return 0;
}

bool AudioSource::ranOut() const {
  // With device timing the mixer says when the clip is done (see refresh).
  if (mixer_ && mixer_->timing() == AudioTiming::Device) return false;
  return !looping_ && current_ && elapsed() >= current_->length();
}

void AudioSource::play() {
  if (!clip) return;
  if (!isActiveAndEnabled()) {
    logWarning("AudioSource on '", gameObject() ? gameObject()->name() : std::string("?"),
               "' cannot play while it is switched off");
    return;
  }
  if (state_ == State::Paused && current_ == clip) {
    unPause();
    return;
  }
  // Comes before channel_ is overwritten below, or the old channel would stay owned by this
  // source.
  releaseChannel();
  current_ = clip;
  looping_ = loop;
  anchorTime_ = now();
  anchorPos_ = 0;
  state_ = State::Playing;
  if (auto* system = audio()) {
    appliedVolume_ = effectiveVolume();
    channel_ = system->startChannel(*this, *current_, looping_, appliedVolume_, pitch_);
    if (channel_ >= 0) mixer_ = system;
  }
}

void AudioSource::stop() {
  // Halts the channel before the clip reference goes, since a voice may still be reading its
  // samples.
  releaseChannel();
  state_ = State::Stopped;
  current_.reset();
}

void AudioSource::pause() {
  if (!isPlaying()) return;
  // Read while the state is still Playing; once Paused, elapsed() would return the old anchor.
  anchorPos_ = elapsed();
  state_ = State::Paused;
  if (mixer_) mixer_->pauseChannel(channel_);
}

void AudioSource::unPause() {
  if (state_ != State::Paused) return;
  anchorTime_ = now();
  state_ = State::Playing;
  if (mixer_) mixer_->resumeChannel(channel_);
}

void AudioSource::setPitch(float rate) {
  const float p = std::isfinite(rate) ? std::clamp(rate, kMinPitch, kMaxPitch) : 1.0f;
  if (p == pitch_) return;
  if (state_ == State::Playing) {
    // Banks the position at the old rate: after 2 s at pitch 1, switching to 2 without this would
    // turn them into 4 s.
    anchorPos_ = elapsed();
    anchorTime_ = now();
  }
  pitch_ = p;
  if (mixer_) mixer_->setChannelPitch(channel_, p);
}

bool AudioSource::isPlaying() const { return state_ == State::Playing && !ranOut(); }

float AudioSource::time() const {
  if (!current_ || state_ == State::Stopped || ranOut()) return 0;
  const double t = elapsed();
  const double length = current_->length();
  if (length <= 0) return 0;
  // A looping 3 s clip at 7.5 s elapsed reports 1.5 s.
  return static_cast<float>(looping_ ? std::fmod(t, length) : std::min(t, length));
}

float AudioSource::effectiveVolume() const {
  if (mute) return 0;
  const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  const auto* system = audio();
  return v * (system ? system->masterVolume() : 1.0f);
}

void AudioSource::onEnable() {
  if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { stop(); }

void AudioSource::refresh() {
  if (!mixer_) return;
  if (state_ == State::Playing) {
    const bool ended = mixer_->timing() == AudioTiming::Device ? mixer_->channelFinished(channel_) : ranOut();
    if (ended) {
      stop();
      return;
    }
  }
  applyVolume();
}

void AudioSource::applyVolume() {
  if (!mixer_) return;
  const float v = effectiveVolume();
  if (v == appliedVolume_) return;
  appliedVolume_ = v;
  mixer_->setChannelVolume(channel_, v);
}

void AudioSource::detachFromMixer() {
  // With no mixer set, a later releaseChannel() makes no call into the destroyed system.
  mixer_ = nullptr;
  channel_ = -1;
}

void AudioSource::releaseChannel() {
  if (mixer_) mixer_->releaseChannel(channel_);
  mixer_ = nullptr;
  channel_ = -1;
}

}  // namespace hauler
