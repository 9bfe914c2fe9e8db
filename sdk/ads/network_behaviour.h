#pragma once
// How each ad network stand-in behaves: how often it fills, how long a load takes, how long a
// video runs and which failure it shows. The defaults come from data/ads.json; the command
// line (--ads) changes single values on top. Without either, every network fills after half a
// second and a video lasts five seconds.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/subsystem.h"

namespace hauler {
class Engine;
}

namespace hauler::ads {

enum class Failure {
  None,
  /// Load requests are never answered.
  NeverLoads,
  /// A show request fails at once.
  FailsToShow,
  /// The video closes as soon as it opens, unrewarded.
  ClosesAtOnce,
};

struct NetworkBehaviour {
  /// Share of loads that fill, 0 to 1; spread evenly (0.5 fills every other load).
  double fillRate = 1.0;
  /// Seconds from a load request to its answer.
  double loadSeconds = 0.5;
  /// Seconds a video runs before it pays.
  double videoSeconds = 5.0;
  Failure failure = Failure::None;
};

/// The three networks' behaviour, by rotation code 1 to 3.
class AdNetworkSettings : public Subsystem {
 public:
  const NetworkBehaviour& of(int code) const;
  NetworkBehaviour& of(int code);

  /// Reads a settings file: {"networks": {"2": {"fillRate": 0.5, "loadSeconds": 1,
  /// "videoSeconds": 5, "failure": "never-loads"}}}. Networks and values left out keep theirs.
  /// False with `error` naming the file and the value when the file cannot be used; then
  /// nothing is changed.
  bool readFile(const std::filesystem::path& file, std::string& error);
  /// Applies a command-line list such as "2:fill=0.5,3:failure=fails-to-show,1:video=3"
  /// (keys fill, load, video, failure). False with `error` naming the bad item; then nothing
  /// is changed.
  bool applyOption(std::string_view option, std::string& error);

  /// The engine's settings, made from data/ads.json on first use (an unusable file is
  /// logged and the defaults are kept).
  static AdNetworkSettings& of(Engine& engine);

 private:
  std::array<NetworkBehaviour, 3> networks_{};
};

std::string_view failureName(Failure f);

}  // namespace hauler::ads
