// The three ad network stand-ins. Each keeps the calls and the event order of its network;
// see ad_network.h.
#include "engine/core/log.h"
#include "sdk/ads/stand_in_network.h"

namespace hauler::ads {

namespace {

template <class... Args, class... Given>
void fire(const std::function<void(Args...)>& handler, Given&&... args) {
  if (handler) handler(std::forward<Given>(args)...);
}

constexpr double kRewardAmount = 1;
constexpr const char* kRewardType = "coins";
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

// Network 2: loads when asked; one loaded video at a time.
class Network2 final : public StandInNetwork {
 public:
  explicit Network2(Engine& e) : StandInNetwork(e, 2) {}

  void initialize(const std::string&) override { initialised_ = true; }
  void load(const std::string&) override { startLoad(); }

  void show(const std::string&, std::function<void(ShowResult)>) override {
    if (!ready_) {
      logWarning("ad network 2: show called with no video loaded");
      return;
    }
    ready_ = false;
    post(0, [this] {
      fire(events_.opening);
      fire(events_.started);
    });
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

// Network 3: no load step; a show answers once with its result.
class Network3 final : public StandInNetwork {
 public:
  explicit Network3(Engine& e) : StandInNetwork(e, 3) {}

  void initialize(const std::string&) override {
    initialised_ = true;
    ready_ = true;
  }
  void load(const std::string&) override {}

  void show(const std::string&, std::function<void(ShowResult)> result) override {
    const NetworkBehaviour& b = behaviour();
    if (b.failure == Failure::NeverLoads) return;  // never answers
    if (!initialised_ || b.failure == Failure::FailsToShow || !nextLoadFills()) {
      post(b.loadSeconds, [result] { result(ShowResult::Failed); });
      return;
    }
    if (b.failure == Failure::ClosesAtOnce) {
      post(0, [result] { result(ShowResult::Skipped); });
      return;
    }
    playVideo([result](bool finished) { result(finished ? ShowResult::Finished : ShowResult::Skipped); });
  }

 private:
  void onLoadAnswer(bool) override {}
};

}  // namespace

std::unique_ptr<RewardedVideoNetwork> makeStandInNetwork(Engine& engine, int code) {
  switch (code) {
    case 1:
      return std::make_unique<Network1>(engine);
    case 2:
      return std::make_unique<Network2>(engine);
    case 3:
      return std::make_unique<Network3>(engine);
    default:
      return nullptr;
  }
}

}  // namespace hauler::ads
