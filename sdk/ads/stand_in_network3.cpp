/*
 * Plays a network that reports through the callback given to show() instead of through events_.
 * Whether there is a video is decided inside show(), so load() and onLoadAnswer() have nothing to
 * do.
 */
#include "sdk/ads/stand_in_networks.h"

#include "sdk/ads/stand_in_events.h"

namespace hauler::ads {

namespace {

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
    // nextLoadFills() comes last, so it is not asked when the show fails anyway. The refusal
    // arrives after loadSeconds, as the time a load would take is spent here.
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

std::unique_ptr<RewardedVideoNetwork> makeNetwork3(Engine& engine) { return std::make_unique<Network3>(engine); }

}  // namespace hauler::ads
