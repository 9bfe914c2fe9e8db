/*
 * Plays a network that loads unasked: initialize() starts the first load, ended() starts the next,
 * and an unfilled answer books another try, so load() has nothing to do. Outcomes reach the game
 * through events_, and the callback given to show() is not called.
 */
#include "sdk/ads/stand_in_networks.h"

#include "sdk/ads/stand_in_events.h"

namespace hauler::ads {

namespace {

// Network 1 tries again by itself after a load that did not fill.
constexpr double kNet1RetrySeconds = 5;

// Network 1: loads by itself from initialisation on, and after every shown video.
class Network1 final : public StandInNetwork {
 public:
  explicit Network1(Engine& e) : StandInNetwork(e, 1) {}

  void initialize(const std::string&) override {
    initialised_ = true;
    startLoad();
  }
  void load(const std::string&) override {}

  void show(const std::string&, std::function<void(ShowResult)>) override {
    if (!ready_ || behaviour().failure == Failure::FailsToShow) {
      post(0, [this] { fire(events_.showFailed, std::string("no video available")); });
      return;
    }
    // Cleared before anything is posted, so a second show() made right after this one takes the
    // failure branch.
    ready_ = false;
    post(0, [this] {
      fire(events_.availabilityChanged, false);
      fire(events_.opening);
      fire(events_.started);
    });
    if (behaviour().failure == Failure::ClosesAtOnce) {
      post(0, [this] { ended(false); });
      return;
    }
    playVideo([this](bool finished) { ended(finished); });
  }

 private:
  // Shared by both endings: a video closed at once or cut short skips the reward but still ends,
  // closes and loads the next.
  void ended(bool finished) {
    if (finished) fire(events_.rewarded, kRewardAmount, std::string(kRewardType));
    fire(events_.ended);
    fire(events_.closed);
    startLoad();
  }
  void onLoadAnswer(bool filled) override {
    fire(events_.availabilityChanged, filled);
    if (!filled) post(kNet1RetrySeconds, [this] { startLoad(); });
  }
};

}  // namespace

std::unique_ptr<RewardedVideoNetwork> makeNetwork1(Engine& engine) { return std::make_unique<Network1>(engine); }

}  // namespace hauler::ads
