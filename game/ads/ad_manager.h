#pragma once
// The advertising framework's manager, as far as the in-game scene calls it. The framework
// lives in the start scene; in-game code reaches it only through `instance`, after testing
// that it exists.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/instance.h"

namespace hauler {

struct Sprite;

class AdManager : public Component {
 public:
  /// The page on which the page hook RunActions runs.
  enum class PageType { Menu = 0, LvlSelection = 1, Upgrade = 2, InGame = 3, adRequest = 4, LC = 5, LF = 6, PreLF = 7 };
  /// What a reward is for; decides whether the coins popup opens.
  enum class RewardType { WelcomeGift = 0, Coins = 1, DoubleCoins = 2, Resume = 3, WatchVideoAgain = 4 };
  /// Which thank-you line the coins popup shows.
  enum class RewardDescType { WelcomeGift = 0, WatchVideo = 1, Sharing = 2, Rating = 3, Notification = 4, Other = 5 };
  /// Chooses the menu-promotion document.
  enum class GameCategory {
    Driving = 0,
    Simulation = 1,
    Action = 2,
    Racing = 3,
    Casual = 4,
    Tapping = 5,
    Match3 = 6,
    Other = 7
  };
  /// Receives whether a rewarded video was watched to its end.
  using RewardVideoCallback = std::function<void(bool rewarded)>;

  static inline Instance<AdManager> instance;

  // Values the remote configuration documents fill in; until they arrive, these defaults hold.
  GameCategory Game_Category = GameCategory::Driving;
  float menuAdDelay = 1.0f;
  std::string AllCommonUrl;
  std::vector<int> RatingPopInLevels;
  std::vector<int> SharingPopInLevels;
  std::string ShareUrl;
  bool IsMenuAdOpened = false;
  int AdIndexAtVideoRAdsList = -1;
  std::string RateDesc;
  std::string ShareDesc;
  std::array<int, 6> AdInPages{1, 0, 0, 4, 0, 6};
  std::vector<int> RotationVideoAdsList{1, 2, 3};
  int RateCoins = 0;
  int ShareCoins = 0;
  std::shared_ptr<Sprite> menuAdImg;
  std::string MenuAdImgLink;
  std::string MenuAdLinkTo;
  std::string MgLink;
  std::string ExitLink;
  bool IsMenuLoaded = false;
  std::string MenuAdUrl;
  std::vector<std::shared_ptr<Sprite>> MgImgList;
  std::vector<std::string> MgImgLinkList;
  std::vector<std::string> MgLinkToList;
  int RotationVideoAdCheckCount = 0;

  /// Publishes the instance and builds the two document addresses from the server's address.
  void awake() override;
  /// Restarts the rewarded-video rotation at its first usable entry.
  void SetInitialAdIndex();
  void setNextVideoAdIndex();
  bool isWifi_OR_Data_Availble() const;
  /// Loads the menu scene after `waitTime` seconds unless it was requested already.
  void OpenMenuScene(float waitTime, bool IsFromXml);

  // The framework fills these in.
  void RunActions(PageType CurrentPage, int LvlNo, int score);
  void ShowRewardVideo(int coins, RewardType type);
  void ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback);
};

}  // namespace hauler
