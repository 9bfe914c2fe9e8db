#pragma once
// The sound device and the mixer on it, opened on a thread of their own so that the window and
// the GL context can open meanwhile: without a sound card, the failed open and the switch to the
// silent driver take SDL about a tenth of a second (it waits for its device-watching thread to
// wake up and stop).
//
// SDL's audio subsystem itself starts on the constructing thread, before the helper thread
// runs: SDL counts its subsystems without locks. Until waitOpen() returns, nothing else may call
// SDL's audio or mixer functions. The device closes, and the subsystem stops, with this object.
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace hauler {

struct MixerLibrary;

class AudioDevice {
 public:
  /// Starts opening a device at `frequency` at once.
  explicit AudioDevice(int frequency);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /// Blocks until the opening is over (its warnings are logged here, on the caller's thread);
  /// true when the mixer is open, on a device or on the silent driver.
  bool waitOpen();
  /// The mixer's functions; loaded when waitOpen() is true.
  const MixerLibrary& mixer() const { return *mixer_; }

 private:
  void open(int frequency);
  bool tryMixer(int frequency);

  std::unique_ptr<MixerLibrary> mixer_;
  std::thread opener_;
  bool subsystemStarted_ = false;
  bool mixerOpen_ = false;
  std::vector<std::string> warnings_;  // written by the opener, read after it is joined
};

}  // namespace hauler
