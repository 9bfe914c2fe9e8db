#pragma once
// A sound: its name, its length and, when an audio device is open, its samples (decoded, or
// for a long track the place in its file the mixer reads them from as it plays).
// Clips are shared: the audio system caches one per file, and sources and sound tables hold
// shared pointers to it. A clip without samples (no device, or made from code) still has a
// length, so game timing that waits for a clip to end works the same without sound.
#include <memory>
#include <string>

namespace hauler {

class AudioClip {
 public:
  /// A clip record; `path` is the file it came from (empty for clips made in code).
  AudioClip(std::string name, float lengthSeconds, std::string path = {});
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  /// File name without folder and extension ("click" for "audio/click.wav").
  const std::string& name() const { return name_; }
  /// Length in seconds of one play-through.
  float length() const { return length_; }
  const std::string& path() const { return path_; }
  /// True while samples are attached (the mixer can play it).
  bool hasSamples() const { return samples_ != nullptr; }

  /// Mixer-side data; defined by the audio system.
  struct Samples;
  Samples* samples() const { return samples_.get(); }

 private:
  friend class AudioSystem;
  std::string name_;
  std::string path_;
  float length_ = 0;
  std::unique_ptr<Samples> samples_;
};

/// Length in seconds of a sound file read from its header (WAV, or Ogg Vorbis / Opus) without
/// decoding it. On failure returns a negative value and sets `error` to what is wrong.
double readSoundFileLength(const std::string& path, std::string& error);

/// Reads a clip record from a sound file's header; null (with an error logged naming the
/// file) when the file is missing or not a sound the game can read.
std::shared_ptr<AudioClip> describeClip(const std::string& path);

}  // namespace hauler
