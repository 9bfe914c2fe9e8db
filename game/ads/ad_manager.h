#pragma once
// The advertising framework's manager, as far as the in-game scene calls it. The framework
// lives in the start scene; in-game code reaches it only through `instance`, after testing
// that it exists.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/instance.h"

namespace hauler {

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

  // The framework fills these in.
  void RunActions(PageType CurrentPage, int LvlNo, int score);
  void ShowRewardVideo(int coins, RewardType type);
  void ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback);

  // Engagement: popups after chosen levels, follow and share rewards, forwarders to the web
  // view and the game services. The configuration document fills the values.
  std::vector<int> RatingPopInLevels;
  std::vector<int> SharingPopInLevels;
  std::string ShareUrl = "https://hauler.example.com/get";
  float PopUpDelayTime = 1.0f;
  std::string RateDesc;
  std::string ShareDesc;
  int RateCoins = 0;
  int ShareCoins = 0;
  std::string MgLink = "https://hauler.example.com/more-games";
  std::string ExitLink = "https://hauler.example.com/exit";
  // The publisher's pages that the follow buttons open.
  std::string FacebookPageLink = "https://facebook.example.com/haulergames";
  std::string YoutubeChannelLink = "https://youtube.example.com/haulergames";
  std::string TwitterPageLink = "https://twitter.example.com/haulergames";
  std::string InstagramPageLink = "https://instagram.example.com/haulergames";

  /// Schedules the rate or the share popup after a listed level; true when one was scheduled.
  bool CheckAndDisplayPopUp(int LvlNo);
  void ShowRatePopUp();
  void ShowSharePopUp();
  bool isWifi_OR_Data_Availble() const;
  void ShowToast(std::string msg);
  /// Shares ShareUrl through the native side; false (and nothing paid) when that failed.
  bool FacebookShare(int rewardCoins);
  bool ShareIT();
  void YoutubeSubscribe(int rewardCoins);
  void TwitterFollow(int rewardCoins);
  void FBLike(int rewardCoins);
  void InstagramFollow(int rewardCoins);
  /// Pays `coins` through reward crediting after `waitTime` seconds of game time.
  void AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc);
  void ShowLeaderBoards();
  void ShowAchievements();
  void SubmitScore(int score);
  void UnlockAchievements(int LvlNo);
  void ShowMoreGames();
  void ShowSocialBtns();
  void HideSocialBtns();

 private:
  void follow(const std::string& link, const char* usedKey, int rewardCoins);
  Routine AddCoinsAfter(float waitTime, int coins, RewardDescType TypeofDesc);
};

}  // namespace hauler
