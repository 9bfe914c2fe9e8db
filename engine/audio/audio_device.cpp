#include "engine/audio/audio_device.h"

#include <SDL.h>

#include "engine/audio/mixer_library.h"
#include "engine/core/log.h"

namespace hauler {

AudioDevice::AudioDevice(int frequency) : mixer_(std::make_unique<MixerLibrary>()) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    warnings_.push_back(std::string("Audio is off: the sound system cannot start (") + SDL_GetError() + ")");
    return;
  }
  subsystemStarted_ = true;
  opener_ = std::thread([this, frequency] {
    open(frequency);
    // SDL keeps per-thread data (its error text) that it frees only for threads of its own.
    SDL_TLSCleanup();
  });
}

AudioDevice::~AudioDevice() {
  if (opener_.joinable()) opener_.join();
  if (mixerOpen_) {
    mixer_->closeAudio();
    mixer_->quit();
  }
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::tryMixer(int frequency) { return mixer_->openAudio(frequency, MIX_DEFAULT_FORMAT, 2, 1024) == 0; }

void AudioDevice::open(int frequency) {
  if (std::string why; !mixer_->load(why)) {
    warnings_.push_back("Audio is off: " + why);
    return;
  }
  mixerOpen_ = tryMixer(frequency);
  if (!mixerOpen_) {
    const std::string why = SDL_GetError();
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver && std::string(driver) == "dummy") {
      warnings_.push_back("Audio is off: the silent sound driver cannot open (" + why + ")");
      return;
    }
    warnings_.push_back("No sound device (" + why + "); sound goes to the silent driver");
    // Switching the running subsystem's driver leaves its count, and so the choice of later
    // systems (tests picking the disk driver), alone.
    if (SDL_AudioInit("dummy") != 0 || !tryMixer(frequency)) {
      warnings_.push_back(std::string("Audio is off: the silent sound driver cannot open either (") + SDL_GetError() +
                          ")");
      return;
    }
    mixerOpen_ = true;
  }
  mixer_->init(MIX_INIT_OGG);
}

bool AudioDevice::waitOpen() {
  if (opener_.joinable()) opener_.join();
  for (const std::string& warning : warnings_) logWarning(warning);
  warnings_.clear();
  return mixerOpen_;
}

}  // namespace hauler
