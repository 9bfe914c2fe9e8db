/*
 * Plays a network that loads on request: load() starts one, onLoadAnswer() reports it, and show()
 * uses it up. Nothing here loads again after a close or a missing fill, so the game has to call
 * load() each time.
 */
#include "sdk/ads/stand_in_networks.h"

#include "engine/core/log.h"
#include "sdk/ads/stand_in_events.h"

namespace hauler::ads {

namespace {

// Network 2: loads when asked; one loaded video at a time.
class Network2 final : public StandInNetwork {
 public:
  explicit Network2(Engine& e) : StandInNetwork(e, 2) {}

  void initialize(const std::string&) override { initialised_ = true; }
  void load(const std::string&) override { startLoad(); }

  void show(const std::string&, std::function<void(ShowResult)>) override {
    // An early call is logged and fires no event, so the game must not wait for a close here.
    if (!ready_) {
      logWarning("ad network 2: show called with no video loaded");
      return;
    }
    ready_ = false;
    post(0, [this] {
      fire(events_.opening);
      fire(events_.started);
    });
    // Both failures look alike to the game: opening, started and closed, with no reward.
    const Failure f = behaviour().failure;
    if (f == Failure::FailsToShow || f == Failure::ClosesAtOnce) {
      post(0, [this] { fire(events_.closed); });
      return;
    }
    playVideo([this](bool finished) {
      if (finished) fire(events_.rewarded, kRewardAmount, std::string(kRewardType));
      fire(events_.closed);
    });
  }

 private:
  void onLoadAnswer(bool filled) override {
    if (filled)
      fire(events_.loaded);
    else
      fire(events_.failedToLoad, std::string("No fill"));
  }
};

}  // namespace

std::unique_ptr<RewardedVideoNetwork> makeNetwork2(Engine& engine) { return std::make_unique<Network2>(engine); }

}  // namespace hauler::ads
