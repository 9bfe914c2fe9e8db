#pragma once
// The mixer: opens the sound device, caches clips by file, hands out mixer channels to
// playing sources and holds the master volume, which lasts for the whole run.
//
// With no sound card the device falls back to the silent driver, which consumes samples in
// real time through the same code path. If even that cannot open, the system runs without a
// device: clips carry their length only and sources keep their playing state by the clock.
//
// Whether a clip has ended is decided by the engine's unscaled clock (AudioTiming::EngineTime,
// the default, deterministic with a fixed frame time) or by the mixer channel finishing
// (AudioTiming::Device, for windowed play where frames follow the wall clock).
//
// Every channel plays through a voice of our own that reads the clip's samples at the
// source's pitch (linear interpolation), so a sound can change its rate while it plays.
// Long WAV tracks are not decoded at load: a reader thread reads them from the file a fraction
// of a second ahead of their voices, which never wait for the disk.
// Short 16-bit WAV clips at the device's rate are kept in their own channels (mono ones at half
// the size of decoded ones); anything else is decoded by the mixer into the device's format.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/core/subsystem.h"

namespace hauler {

struct Voice;
struct WavLayout;
class StreamReader;

class AudioSource;

enum class AudioTiming { EngineTime, Device };

struct AudioOptions {
  /// False runs without any device (clips from headers, no sound), e.g. for headless tools.
  bool openDevice = true;
  AudioTiming timing = AudioTiming::EngineTime;
  int frequency = 44100;
  /// Mixer channels to start with; more are added when every one is busy.
  int initialChannels = 16;
  /// 16-bit WAV files whose samples in the device's format would take at least this many
  /// bytes are played from the file as they go instead of being decoded whole at load.
  std::size_t streamFromBytes = 1 << 20;
};

class AudioSystem : public Subsystem {
 public:
  /// Opens the device in `opening` when one was started early (see AudioDevice), or a device
  /// of its own otherwise, when the options ask for one.
  explicit AudioSystem(AudioOptions options = {}, std::unique_ptr<AudioDevice> opening = nullptr);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  bool deviceOpen() const { return deviceOpen_; }
  /// Name of the sound driver in use ("alsa", "pulseaudio", "dummy", "disk"), empty without a device.
  const std::string& driverName() const { return driver_; }
  AudioTiming timing() const { return options_.timing; }

  /// Scales every source's volume; 0 silences all sound output. Clamped to 0..1.
  void setMasterVolume(float volume);
  float masterVolume() const { return master_; }

  /// The clip of a sound file (WAV or Ogg), loaded once and then shared. A missing or
  /// unreadable file logs an error naming the path and gives null.
  std::shared_ptr<AudioClip> loadClip(const std::string& path);

  int channelCount() const { return static_cast<int>(owners_.size()); }
  int channelsInUse() const;

  /// Ends sources whose clip has finished and applies changed volumes.
  void beginFrame() override;

  // Used by AudioSource.
  /// Starts `clip` on a free channel (adding channels when none is free); -1 without a device
  /// or when the clip has no samples.
  int startChannel(AudioSource& owner, const AudioClip& clip, bool loop, float volume, float pitch = 1);
  void releaseChannel(int channel);
  void pauseChannel(int channel);
  void resumeChannel(int channel);
  void setChannelVolume(int channel, float volume);
  void setChannelPitch(int channel, float pitch);
  bool channelFinished(int channel) const;

 private:
  int freeChannel();
  bool startVoice(int channel, const AudioClip& clip, bool loop, float pitch);
  /// Lets a stopped voice's stream go, reporting any silence it played for want of frames.
  void endStream(Voice& voice);
  std::shared_ptr<AudioClip> decodeClip(const std::string& path);
  std::shared_ptr<AudioClip> streamedClip(const std::string& path, const WavLayout& layout);
  std::shared_ptr<AudioClip> keptClip(const std::string& path, const WavLayout& layout);

  // What the open device plays: its rate, outputs and sample size (all 0 while closed).
  struct DeviceSpec {
    int frequency = 0;
    int channels = 0;
    int bytesPerSample = 0;
  };

  AudioOptions options_;
  std::unique_ptr<AudioDevice> mixerDevice_;
  const MixerLibrary* mix_ = nullptr;  // the open device's mixer; null without one
  bool deviceOpen_ = false;
  DeviceSpec device_;
  std::string driver_;
  float master_ = 1;
  std::map<std::string, std::shared_ptr<AudioClip>> clips_;
  std::vector<AudioSource*> owners_;            // by mixer channel; null when free
  std::vector<std::unique_ptr<Voice>> voices_;  // by mixer channel
  std::vector<unsigned char> silence_;          // what a voiced channel plays underneath
  std::unique_ptr<AudioClip::Samples> carrier_;
  std::unique_ptr<StreamReader> reader_;  // started with the first streamed track
};

}  // namespace hauler
