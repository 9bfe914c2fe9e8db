#pragma once
// The hub of the advertising and engagement framework. It lives in the start scene under an
// object that survives scene loads, drives the start-up (welcome gift, then the menu scene),
// keeps the rewarded-video rotation over the three ad networks, hands each finished video to
// the caller's callback or to reward crediting, and runs the page hooks. The menu and in-game
// scenes reach it only through `instance`, after testing that it exists.
//
// The public fields are the framework's configuration: scene data fills some, the remote
// configuration documents fill the rest at start-up.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/ref.h"
#include "engine/core/scene_manager.h"
#include "game/ads/popup_page.h"

namespace hauler {

class GameObject;
struct Sprite;

class AdManager : public Component {
 public:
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
  /// The page on which the page hook RunActions runs.
  enum class PageType { Menu = 0, LvlSelection = 1, Upgrade = 2, InGame = 3, adRequest = 4, LC = 5, LF = 6, PreLF = 7 };
  /// What a reward is for; decides whether the coins popup opens.
  enum class RewardType { WelcomeGift = 0, Coins = 1, DoubleCoins = 2, Resume = 3, WatchVideoAgain = 4 };
  /// Which thank-you line the coins popup shows.
  enum class RewardDescType { WelcomeGift = 0, WatchVideo = 1, Sharing = 2, Rating = 3, Notification = 4, Other = 5 };
  /// Receives whether a rewarded video was watched to its end.
  using RewardVideoCallback = std::function<void(bool rewarded)>;

  // Fields, in the framework's order. (scene) marks values the scene data gives.

  /// Loading overlay shown while the menu scene is being prepared (scene).
  Ref<GameObject> Loading;
  /// Category of this game; chooses the menu-promotion document (scene).
  GameCategory Game_Category = GameCategory::Driving;
  /// Seconds between the menu-promotion page's open request and its appearance.
  float menuAdDelay = 1.0f;
  /// The common configuration document: the configuration server plus kCommonDocumentPath.
  std::string AllCommonUrl;
  /// Levels after whose completion the rate popup is offered.
  std::vector<int> RatingPopInLevels;
  /// Levels after whose completion the share popup is offered.
  std::vector<int> SharingPopInLevels;
  /// Link shared by the share operation.
  std::string ShareUrl;
  /// The menu-promotion page was opened in this run.
  bool IsMenuAdOpened = false;
  /// Seconds between level completion and the rate or share popup.
  float PopUpDelayTime = 1.0f;
  /// Launch count read at start, before it is incremented.
  int SessionCount = 0;
  /// Current position in RotationVideoAdsList; -1 before the first advance.
  int AdIndexAtVideoRAdsList = -1;
  /// Coins paid by the welcome gift (scene).
  int WelcomeGiftReward = 0;
  /// Coins paid by the coins popup's watch-another-video button (scene).
  int RewardToWatchAnotherVideo = 0;
  /// Rate popup text; empty keeps the page's own.
  std::string RateDesc;
  /// Share popup text; empty keeps the page's own.
  std::string ShareDesc;
  /// Placement switches; only slot 0 is used: 1 enables the menu-promotion page.
  std::array<int, 6> AdInPages{1, 0, 0, 4, 0, 6};
  /// Rewarded-video rotation: network codes 1, 2, 3 in order; 0 marks a disabled slot.
  std::vector<int> RotationVideoAdsList{1, 2, 3};
  /// Coins paid for rating.
  int RateCoins = 0;
  /// Coins paid for sharing.
  int ShareCoins = 0;
  /// Coins promised by the pending ShowRewardVideo request.
  int VideoRewardCoins = 0;
  /// Kind of reward of the pending ShowRewardVideo request.
  RewardType VideoRewardType = RewardType::Coins;
  /// Promotional image for the menu once downloaded; empty until then.
  std::shared_ptr<Sprite> menuAdImg;
  /// Address of the promotional image.
  std::string MenuAdImgLink;
  /// Address opened when the promotional image is tapped.
  std::string MenuAdLinkTo;
  /// Address of the more-games web page.
  std::string MgLink;
  /// Address of the exit web page.
  std::string ExitLink;
  /// The menu scene has been requested in this run.
  bool IsMenuLoaded = false;
  /// Address of the menu-promotion document, chosen from Game_Category when created.
  std::string MenuAdUrl;
  /// More-games tile images, parallel to MgImgLinkList.
  std::vector<std::shared_ptr<Sprite>> MgImgList;
  /// More-games image addresses.
  std::vector<std::string> MgImgLinkList;
  /// More-games target addresses.
  std::vector<std::string> MgLinkToList;

  static inline Instance<AdManager> instance;

  /// The pending callback of ShowRewardVideoWithCallback; one slot, not a list.
  RewardVideoCallback RewardSuccessEvent;
  /// Steps taken by the current advance of the video rotation.
  int RotationVideoAdCheckCount = 0;

  // Settings of this build and the framework's pages, given by scene data.

  Ref<PopupPage> welcomeGiftPage;
  Ref<PopupPage> ratePage;
  Ref<PopupPage> sharePage;
  Ref<PopupPage> menuAdPage;
  Ref<PopupPage> socialBtnsPanel;
  Ref<PopupPage> lcMoreGames;
  /// Testing mode: the framework serves the level it was started for and runs no start-up
  /// road (no welcome gift, no menu scene).
  bool SkipStartUp = false;

  /// Address of the remote configuration server, without a trailing slash (scene).
  std::string ConfigServerUrl;
  /// The publisher's social pages and privacy page (scene).
  std::string YoutubeUrl;
  std::string TwitterUrl;
  std::string FacebookUrl;
  std::string InstagramUrl;

  static constexpr std::string_view kCommonDocumentPath = "/ads2018/allcomman.xml";
  /// The menu-promotion document's path for a category; empty for one out of range.
  static std::string_view menuDocumentPath(GameCategory category);

  // Start-up.
  void LoadFirstScene();
  Routine OpenMenuScene(float waitTime, bool IsFromXml);
  void OnSceneLoaded(const SceneInfo& scene);

  // Rewarded videos.
  void RequestRewardVideo();
  void ShowRewardVideo(int coins, RewardType type);
  void ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback);
  void VideoWatchedSuccessfully(bool isRewarded);
  void SetInitialAdIndex();
  void setNextVideoAdIndex();

  // Page hooks and the rate or share popup.
  void RunActions(PageType CurrentPage, int LvlNo, int score);
  bool CheckAndDisplayPopUp(int LvlNo);
  void ShowRatePopUp();
  void ShowSharePopUp();
  bool isWifi_OR_Data_Availble() const;
  void ShowToast(const std::string& msg);

  // Follow and share operations; each pays its rewardCoins 2 seconds later when above 0.
  // FacebookShare and ShareIT return false when the native share failed (nothing is paid then).
  bool FacebookShare(int rewardCoins);
  bool ShareIT();
  void YoutubeSubscribe(int rewardCoins);
  void TwitterFollow(int rewardCoins);
  void FBLike(int rewardCoins);
  void InstagramFollow(int rewardCoins);
  Routine AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc);

  // Forwarders to game services, the web views and the framework's pages.
  void ShowLeaderBoards();
  void ShowAchievements();
  void SubmitScore(int score);
  void UnlockAchievements(int LvlNo);
  void ShowMoreGames();
  void ShowSocialBtns();
  void HideSocialBtns();
  void ShowLCMoreGames();
  void HideLCMoreGames();

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void start() override;
  void onDestroy() override;

 private:
  void showLoading(bool on);
  void follow(const std::string& url, std::string_view usedKey, int rewardCoins);
  /// Runs the ad network call for the code at the current rotation position, then advances.
  void showAtCurrentPosition();
  int sceneListener_ = 0;
  long menuRoutine_ = 0;
};

}  // namespace hauler
