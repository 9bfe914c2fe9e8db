/*
 * Stores a clip's details, with a negative length turned into 0.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/mixer_samples.h"

namespace hauler {

AudioClip::AudioClip(std::string name, float lengthSeconds, std::string path)
    : name_(std::move(name)), path_(std::move(path)), length_(lengthSeconds < 0 ? 0 : lengthSeconds) {}

// Defined here because deleting the samples needs their complete type.
AudioClip::~AudioClip() = default;

}  // namespace hauler
