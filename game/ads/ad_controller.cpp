#include "game/ads/ad_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/ads/ad_manager.h"
#include "sdk/ads/stand_in_network.h"

namespace hauler {

namespace {

constexpr const char* kNotReadyNet2First = "--------- Video not ready to display";
constexpr const char* kNotReady = "Video not ready to display";
// A show request with nothing on screen and no answer for this long is given up.
constexpr float kNoAnswerSeconds = 15.0f;

}  // namespace

// The networks exist from the start, so a page that asks for a load in the frame the
// framework is made (testing mode opens the level at once) is not lost.
void AdController::awake() {
  instance.publish(*this);
  for (int code = 1; code <= 3; ++code)
    if (!network(code)) networks_[static_cast<std::size_t>(code - 1)] = ads::makeStandInNetwork(engine(), code);
}

void AdController::useNetworks(std::array<std::unique_ptr<ads::RewardedVideoNetwork>, 3> networks) {
  networks_ = std::move(networks);
}

ads::RewardedVideoNetwork* AdController::network(int code) const {
  return code >= 1 && code <= 3 ? networks_[static_cast<std::size_t>(code - 1)].get() : nullptr;
}

void AdController::start() {
  IsRequestedNet2RewardBasedVideo = false;
  IsRewardVideoRequested = false;
  network(2)->initialize(Net2AdUnitID);
  Net2RewardBasedVideo = network(2);
  attachNet2Handlers();
  attachNet1Handlers();
  if (network(3)->isSupported()) network(3)->initialize(Net3GameID);
  network(1)->initialize(Net1ID);
}

void AdController::onDestroy() {
  Net2RewardBasedVideo = nullptr;
  for (auto& n : networks_) n.reset();
}

// A network that never answers a show request would refuse every later one; after a while
// with no video on screen the request is given up, with nothing reported and nothing paid.
void AdController::update() {
  bool onScreen = false;
  for (auto& n : networks_) onScreen = onScreen || (n && n->isShowing());
  if (!IsRewardVideoRequested || onScreen) {
    waitingSeconds_ = 0;
    return;
  }
  waitingSeconds_ += time().unscaledDeltaTime();
  if (waitingSeconds_ < kNoAnswerSeconds) return;
  logWarning("------ no answer from the ad network; the video request is given up");
  IsRewardVideoRequested = false;
  IsNet3VideoRequested = false;
  waitingSeconds_ = 0;
}

void AdController::OnApplicationPause(bool paused) {
  logInfo("------ app paused=", paused);
  if (auto* n = network(1)) n->setAppPaused(paused);
}

// Network 2's events.
void AdController::attachNet2Handlers() {
  ads::AdNetworkEvents e;
  e.loaded = [] { logInfo("------ HandleRewardBasedVideoLoaded"); };
  e.failedToLoad = [this](const std::string& message) {
    logInfo("------ HandleRewardBasedVideoFailedToLoad ", message);
    IsRequestedNet2RewardBasedVideo = false;
    if (RequestCount == 0) {
      RequestNet2RewardBasedVideo();
      RequestCount = 1;
    }
  };
  e.opening = [this] { IsVideoRewarded = false; };
  e.started = [this] { IsVideoRewarded = false; };
  e.rewarded = [this](double amount, const std::string& type) {
    logInfo("------ HandleRewardBasedVideoRewarded ", amount, " ", type);
    IsVideoRewarded = true;
    RequestCount = 0;
    IsRequestedNet2RewardBasedVideo = false;
    IsRewardVideoRequested = false;
  };
  e.closed = [this] {
    const bool rewarded = IsVideoRewarded;
    RequestCount = 0;
    IsRequestedNet2RewardBasedVideo = false;
    IsRewardVideoRequested = false;
    report(rewarded);
    RequestNet2RewardBasedVideo();
  };
  e.leftApplication = [] { logInfo("------ HandleRewardBasedVideoLeftApplication"); };
  network(2)->setEvents(std::move(e));
}

// Network 1's events.
void AdController::attachNet1Handlers() {
  ads::AdNetworkEvents e;
  e.opening = [this] { IsVideoRewarded = false; };
  e.closed = [this] {
    IsRewardVideoRequested = false;
    report(IsVideoRewarded);
  };
  e.rewarded = [this](double, const std::string&) {
    IsRewardVideoRequested = false;
    IsVideoRewarded = true;
  };
  e.availabilityChanged = [](bool available) { logInfo("------ RewardedVideoAvailabilityChangedEvent ", available); };
  e.started = [] { logInfo("------ RewardedVideoAdStartedEvent"); };
  e.ended = [] { logInfo("------ RewardedVideoAdEndedEvent"); };
  // No video came on screen and none will close: the request is over, so later requests are
  // not refused for the rest of the run.
  e.showFailed = [this](const std::string& message) {
    logInfo("------ RewardedVideoAdShowFailedEvent ", message);
    IsRewardVideoRequested = false;
  };
  network(1)->setEvents(std::move(e));
}

void AdController::report(bool rewarded) {
  if (auto* ads = AdManager::instance.get()) ads->VideoWatchedSuccessfully(rewarded);
}

void AdController::noVideo(const char* toast) {
  logInfo("------ no rewarded video ready");
  if (auto* ads = AdManager::instance.get()) ads->ShowToast(toast);
}

void AdController::RequestNet2RewardBasedVideo() {
  if (IsRequestedNet2RewardBasedVideo) {
    logInfo("------ network 2 video already requested");
    return;
  }
  IsRequestedNet2RewardBasedVideo = true;
  if (auto* n = network(2)) n->load(Net2RewardID);
}

bool AdController::IsNet1RewardVideoAvailable() const {
  auto* n = network(1);
  return n && n->isReady();
}

bool AdController::isNet2Loaded() const {
  auto* n = network(2);
  return n && n->isReady();
}

void AdController::showNet1() {
  IsRewardVideoRequested = true;
  network(1)->show("", nullptr);
}

void AdController::showNet2() {
  IsRewardVideoRequested = true;
  network(2)->show("", nullptr);
}

void AdController::ShowNet2RewardBasedVideo() {
  if (IsRewardVideoRequested) {
    logInfo("------ a rewarded video is already on screen");
  } else if (isNet2Loaded()) {
    showNet2();
  } else if (IsNet1RewardVideoAvailable()) {
    showNet1();
  } else if (IsEnableNet3Reward) {
    ShowNet3RewardedVideoAd();
  } else {
    noVideo(kNotReadyNet2First);
  }
}

void AdController::ShowNet1RewardVideo() {
  if (IsRewardVideoRequested) {
    logInfo("------ a rewarded video is already on screen");
  } else if (IsNet1RewardVideoAvailable()) {
    showNet1();
  } else if (isNet2Loaded()) {
    showNet2();
  } else if (IsEnableNet3Reward) {
    ShowNet3RewardedVideoAd();
  } else {
    noVideo(kNotReady);
  }
}

void AdController::ShowNet3RewardedVideoAd() {
  if (IsRewardVideoRequested) {
    logInfo("------ a rewarded video is already on screen");
    return;
  }
  if (IsNet3VideoRequested) return;
  // Set before the call: were the answer to come from inside it, it must find them set.
  IsNet3VideoRequested = true;
  IsRewardVideoRequested = true;
  network(3)->show(Net3PlacementId, [this](ads::ShowResult r) { VideoAdCallbackhandler(r); });
}

void AdController::VideoAdCallbackhandler(ads::ShowResult result) {
  IsNet3VideoRequested = false;
  IsRewardVideoRequested = false;
  switch (result) {
    case ads::ShowResult::Finished:
      report(true);
      break;
    case ads::ShowResult::Skipped:
      report(false);
      break;
    case ads::ShowResult::Failed:
      logInfo("------ network 3 video failed");
      // The fallback video counts as on screen like any other: one video at a time.
      if (IsNet1RewardVideoAvailable())
        showNet1();
      else if (isNet2Loaded())
        showNet2();
      else
        noVideo(kNotReady);
      break;
  }
}

}  // namespace hauler
