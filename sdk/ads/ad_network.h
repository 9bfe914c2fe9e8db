#pragma once
// What the game sees of an ad network's SDK: initialise, load or ask for a rewarded video,
// show it, and hear its events. Every event is delivered on the main loop in a later frame,
// never inside the call that caused it, as the phone SDKs do. The three networks differ in
// which calls they need and which events they send:
//   network 1 loads by itself and reports availability changes, then
//             opened, started, rewarded (only when watched to the end), ended, closed;
//             or show failed when it cannot show;
//   network 2 loads on request (loaded or failed to load), then opening, started,
//             rewarded (only when watched to the end), closed;
//   network 3 needs no load; show answers once with Finished, Skipped or Failed.
#include <functional>
#include <string>

namespace hauler::ads {

enum class ShowResult { Failed, Skipped, Finished };

/// Event handlers; an empty one is skipped.
struct AdNetworkEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> failedToLoad;
  std::function<void(bool available)> availabilityChanged;
  /// Network 1 calls this one "opened", network 2 "opening".
  std::function<void()> opening;
  std::function<void()> started;
  std::function<void(double amount, const std::string& type)> rewarded;
  std::function<void()> ended;
  std::function<void()> closed;
  std::function<void()> leftApplication;
  std::function<void(const std::string& message)> showFailed;
};

class RewardedVideoNetwork {
 public:
  virtual ~RewardedVideoNetwork() = default;

  /// The rotation code that names this network: 1, 2 or 3.
  virtual int code() const = 0;
  /// Whether the network serves this device (network 3 asks before initialising).
  virtual bool isSupported() const { return true; }
  /// Starts the network with the application key or game id; network 1 starts loading.
  virtual void initialize(const std::string& appId) = 0;
  virtual void setEvents(AdNetworkEvents events) = 0;
  /// Starts loading a video for a unit (network 2; the others load by themselves).
  virtual void load(const std::string& unitId) = 0;
  /// A video is loaded and can be shown now.
  virtual bool isReady() const = 0;
  /// Shows a video full screen. `result` is network 3's answer; the others send events.
  virtual void show(const std::string& placement, std::function<void(ShowResult)> result) = 0;
  /// The app went to the background or came back.
  virtual void setAppPaused(bool /*paused*/) {}
  /// A video is on screen.
  virtual bool isShowing() const = 0;
};

}  // namespace hauler::ads
