#pragma once
// The shared mechanics of our ad network stand-ins: loads answered after a latency with the
// configured fill rate, the full-screen video overlay, and event delivery through an event
// pump on the main loop. Each network's own calls and event order are in its subclass.
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "sdk/ads/ad_network.h"
#include "sdk/ads/network_behaviour.h"

namespace hauler {
class Engine;
class GameObject;
}  // namespace hauler

namespace hauler::ads {

class EventPump;
class VideoOverlay;

class StandInNetwork : public RewardedVideoNetwork {
 public:
  StandInNetwork(Engine& engine, int code);
  ~StandInNetwork() override;
  StandInNetwork(const StandInNetwork&) = delete;
  StandInNetwork& operator=(const StandInNetwork&) = delete;

  int code() const override { return code_; }
  void setEvents(AdNetworkEvents events) override { events_ = std::move(events); }
  bool isReady() const override { return ready_; }
  bool isShowing() const override;
  /// The overlay (for tests and screenshots).
  VideoOverlay* overlay() const;

 protected:
  const NetworkBehaviour& behaviour() const;
  /// Starts a load unless one is outstanding; its answer comes after the load latency.
  void startLoad();
  bool loading() const { return loading_; }
  /// Runs `fn` on the main loop after `delay` seconds of unscaled time.
  void post(double delay, std::function<void()> fn);
  /// Puts the video on screen; `onEnd` runs on the main loop when it ends.
  void playVideo(std::function<void(bool finished)> onEnd);
  /// True for the loads that fill, spread evenly by the fill rate.
  bool nextLoadFills();

  virtual void onLoadAnswer(bool filled) = 0;

  Engine& engine_;
  AdNetworkEvents events_;
  bool ready_ = false;
  bool initialised_ = false;

 private:
  int code_;
  bool loading_ = false;
  double fillCredit_ = 0;
  Ref<GameObject> pumpObject_;
  EventPump* pump_ = nullptr;
  VideoOverlay* overlay_ = nullptr;
  Ref<GameObject> overlayObject_;
};

/// The shipped stand-in for network `code` (1, 2 or 3).
std::unique_ptr<RewardedVideoNetwork> makeStandInNetwork(Engine& engine, int code);

}  // namespace hauler::ads
