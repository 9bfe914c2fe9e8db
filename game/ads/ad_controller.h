#pragma once
// Stands between the ad manager and the three ad network SDKs: initialises them, keeps a
// network 2 video loaded, shows the video of the network the rotation chose or falls back to
// another one that is ready, keeps one video on screen at a time, and reports every finished
// video to AdManager::VideoWatchedSuccessfully with whether it earned its reward.
#include <array>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "sdk/ads/ad_network.h"

namespace hauler {

class AdController : public Component {
 public:
  /// Network 2's rewarded-video object, obtained at start.
  ads::RewardedVideoNetwork* Net2RewardBasedVideo = nullptr;
  /// Identifier for network 2's initialisation (scene).
  std::string Net2AdUnitID;
  /// Network 2's rewarded-video unit (scene).
  std::string Net2RewardID;
  /// Network 3's game identifier (scene).
  std::string Net3GameID;
  /// Network 1's application key (scene).
  std::string Net1ID;
  /// Network 3's placement for rewarded videos.
  std::string Net3PlacementId = "rewardedVideo";

  static inline Instance<AdController> instance;

  /// A network 3 video was asked for and its result has not come yet.
  bool IsNet3VideoRequested = false;
  /// A network 2 load is outstanding, or loaded and not yet shown.
  bool IsRequestedNet2RewardBasedVideo = false;
  /// A rewarded video is on screen; further show requests are refused.
  bool IsRewardVideoRequested = false;
  /// The video on screen has earned its reward.
  bool IsVideoRewarded = false;
  /// Network 3 may serve rewarded videos.
  bool IsEnableNet3Reward = false;
  /// Automatic network 2 reloads since the last shown video: 0 or 1.
  int RequestCount = 0;

  void RequestNet2RewardBasedVideo();
  void ShowNet1RewardVideo();
  void ShowNet2RewardBasedVideo();
  void ShowNet3RewardedVideoAd();
  bool IsNet1RewardVideoAvailable() const;

  /// Replaces the network stand-ins before the first frame (tests); by default the adapter
  /// makes the shipped stand-ins.
  void useNetworks(std::array<std::unique_ptr<ads::RewardedVideoNetwork>, 3> networks);
  ads::RewardedVideoNetwork* network(int code) const;

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;
  void OnApplicationPause(bool paused);

 private:
  void attachNet2Handlers();
  void attachNet1Handlers();
  void VideoAdCallbackhandler(ads::ShowResult result);
  bool isNet2Loaded() const;
  void showNet1();
  void showNet2();
  void report(bool rewarded);
  void noVideo(const char* toast);

  std::array<std::unique_ptr<ads::RewardedVideoNetwork>, 3> networks_;
  float waitingSeconds_ = 0;
};

}  // namespace hauler
