/*
 * Carries start-up, the rewarded-video rotation, the page hooks and the follow and share rewards.
 * awake builds the document addresses, then start chooses between welcome gift and menu, counts
 * the launch and places the rotation on its first network. A show request calls AdController for
 * the network at the current position and moves on at once; the result comes back later through
 * VideoWatchedSuccessfully. Flags in the preferences carry one-time decisions over to later
 * launches. Pages, crediting and game services are looked up when needed, and a step whose target
 * is absent is skipped.
 */
#include "game/ads/ad_manager.h"

#include "engine/app/app_services.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/ads/ad_controller.h"
#include "game/ads/callbacks_controller.h"
#include "game/ads/web_view_page.h"
#include "game/core/prefs.h"
#include "game/services/play_services_controller.h"
#include "sdk/bridge/native_call.h"

namespace hauler {

namespace {

// Used both to request the menu scene and to recognise it in OnSceneLoaded, so the two cannot
// drift apart.
constexpr int kMenuBuildIndex = 1;
// Seconds the loading page stays up when the promotional image has not arrived yet; with the image
// present the wait is 0.
constexpr float kMenuWaitWithoutImage = 8.0f;
constexpr float kFollowRewardDelay = 2.0f;
// One advance of the rotation looks at no more than this many positions.
constexpr int kRotationSteps = 3;

// Linear search; an empty list contains nothing, so an unconfigured popup list matches no level.
bool contains(const std::vector<int>& list, int value) {
  for (int v : list)
    if (v == value) return true;
  return false;
}

// A page reference that resolves to nothing is only logged, so a build without that page carries
// on.
void openPage(const Ref<PopupPage>& page, std::string_view what) {
  if (auto* p = page.get())
    p->Open();
  else
    logInfo("------ no ", what, " page in this build");
}

}  // namespace

// The paths are fixed text, so the returned view stays valid. Other maps to Innovative.xml, which
// does not follow the enumerator's name.
std::string_view AdManager::menuDocumentPath(GameCategory category) {
  switch (category) {
    case GameCategory::Driving:
      return "/ads2018/Driving.xml";
    case GameCategory::Simulation:
      return "/ads2018/Simulation.xml";
    case GameCategory::Action:
      return "/ads2018/Action.xml";
    case GameCategory::Racing:
      return "/ads2018/Racing.xml";
    case GameCategory::Casual:
      return "/ads2018/Casual.xml";
    case GameCategory::Tapping:
      return "/ads2018/Tapping.xml";
    case GameCategory::Match3:
      return "/ads2018/Match3.xml";
    case GameCategory::Other:
      return "/ads2018/Innovative.xml";
  }
  // Reached when the value matches no enumerator, which a number cast to the enum can do; awake
  // then leaves MenuAdUrl empty.
  return {};
}

void AdManager::awake() {
  instance.publish(*this);
  // The player's setting (command line or settings file) wins over the scene's address.
  if (const auto* services = engine().get<AppServices>(); services && !services->configServerUrl().empty())
    ConfigServerUrl = services->configServerUrl();
  // Without a server both addresses stay empty: nothing is fetched and the defaults hold.
  if (ConfigServerUrl.empty()) return;
  // A common address that is already set is kept, while MenuAdUrl below is rebuilt from the
  // category. Racing, for example, gives the server address followed by /ads2018/Racing.xml.
  if (AllCommonUrl.empty()) AllCommonUrl = ConfigServerUrl + std::string(kCommonDocumentPath);
  const std::string_view path = menuDocumentPath(Game_Category);
  MenuAdUrl = path.empty() ? std::string() : ConfigServerUrl + std::string(path);
}

void AdManager::onEnable() {
  sceneListener_ = engine().scenes().addLoadedListener([this](const SceneInfo& s) { OnSceneLoaded(s); });
}

void AdManager::onDisable() {
  engine().scenes().removeLoadedListener(sceneListener_);
  sceneListener_ = 0;
}

// onDisable sets the handle to 0, so a nonzero handle here means the listener is still registered.
// Its lambda holds this and must not outlive the object.
void AdManager::onDestroy() {
  if (sceneListener_) onDisable();
}

void AdManager::start() {
  if (!SkipStartUp) {
    showLoading(true);
    LoadFirstScene();
  }
  auto& store = prefs(*this);
  // The field keeps the count before this launch: the first run sees 0 and stores 1, the second
  // sees 1 and stores 2.
  SessionCount = store.getInt("SessionCount", 0);
  store.setInt("SessionCount", SessionCount + 1);
  if (GameObject* o = gameObject()) o->setName("AdManager");
  SetInitialAdIndex();
}

void AdManager::showLoading(bool on) {
  if (auto* o = Loading.get()) o->setActive(on);
}

// Start-up.

void AdManager::LoadFirstScene() {
  // Hides the overlay for the gift branch; the menu branch shows it again, and OnSceneLoaded hides
  // it once the menu is there.
  showLoading(false);
  auto& store = prefs(*this);
  if (store.hasKey("IsGotWelcomeGift")) {
    // A repeated call after the menu was requested must not load the scene a second time.
    if (IsMenuLoaded) return;
    logInfo("------OpenMenuScene");
    showLoading(true);
    // A new call replaces a wait still running. If the image arrived during an 8 second wait,
    // calling again opens the menu without the rest of it.
    if (menuRoutine_) stopRoutine(menuRoutine_);
    menuRoutine_ = startRoutine(OpenMenuScene(menuAdImg ? 0.0f : kMenuWaitWithoutImage, false));
    return;
  }
  logInfo("------Give welcome gift");
  // Stored before the player claims anything, so the gift is offered once even if the app
  // is killed on the page.
  store.setString("IsGotWelcomeGift", "true");
  openPage(welcomeGiftPage, "welcome gift");
}

Routine AdManager::OpenMenuScene(float waitTime, bool IsFromXml) {
  // With nothing left to wait for, the menu is asked for in this frame: a wait of zero would
  // keep the loading page up for one more frame.
  if (waitTime > 0) co_await WaitForSeconds{waitTime};
  // Tested after the wait because another routine may have requested the menu in the meantime.
  if (IsMenuLoaded) co_return;
  logInfo("-------- CallToOpenMenuScene IsFromXml=", IsFromXml);
  IsMenuLoaded = true;
  engine().scenes().loadScene(kMenuBuildIndex);
}

void AdManager::OnSceneLoaded(const SceneInfo& scene) {
  if (scene.buildIndex != kMenuBuildIndex) return;
  showLoading(false);
  // The promotion opens at most once per run. If the image is missing when the menu loads, the
  // flag stays false and a later menu load can still open the page.
  if (AdInPages[0] == 1 && menuAdImg && !IsMenuAdOpened) {
    openPage(menuAdPage, "menu promotion");
    IsMenuAdOpened = true;
  }
}

// Rewarded videos.

void AdManager::SetInitialAdIndex() {
  logInfo("---- SetInitialAdIndex");
  // Starting at -1 makes the first advance land on position 0, so the list 1, 2, 3 begins with
  // network 1.
  AdIndexAtVideoRAdsList = -1;
  RotationVideoAdCheckCount = 0;
  setNextVideoAdIndex();
}

// Moves to the next enabled slot, wrapping at the end. Callers set RotationVideoAdCheckCount to 0
// first, because the step limit counts from whatever value it holds.
void AdManager::setNextVideoAdIndex() {
  const int n = static_cast<int>(RotationVideoAdsList.size());
  if (n == 0) return;  // an empty list has no position to rest on
  // With the list 1, 0, 3 and position 0, the first step reaches the 0 and the second stops at
  // position 2 on network 3. With 0, 0, 0 the step limit ends the loop after three steps, which
  // would otherwise never finish.
  do {
    ++RotationVideoAdCheckCount;
    if (++AdIndexAtVideoRAdsList >= n) AdIndexAtVideoRAdsList = 0;
  } while (RotationVideoAdsList[static_cast<std::size_t>(AdIndexAtVideoRAdsList)] == 0 &&
           RotationVideoAdCheckCount < kRotationSteps);
}

void AdManager::RequestRewardVideo() {
  auto* adapter = AdController::instance.get();
  if (!adapter) return;
  for (int code : RotationVideoAdsList)
    if (code == 2) adapter->RequestNet2RewardBasedVideo();
  // Network 3 gets only a permission flag here, whereas network 2 is asked to load a video.
  // Network 1 needs no call from this method.
  if (contains(RotationVideoAdsList, 3)) adapter->IsEnableNet3Reward = true;
}

void AdManager::ShowRewardVideo(int coins, RewardType type) {
  logInfo("------ ShowRewardVideo index=", AdIndexAtVideoRAdsList);
  VideoRewardCoins = coins;
  VideoRewardType = type;
  showAtCurrentPosition();
}

void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback) {
  logInfo("------ ShowRewardVideoWithCallback index=", AdIndexAtVideoRAdsList);
  // There is one slot, so a new request replaces a callback that is still waiting.
  RewardSuccessEvent = std::move(SuccessCallback);
  showAtCurrentPosition();
}

// The position moves on whether or not a video appeared, so the next request starts with another
// enabled network if there is one. With 1, 2, 3 successive calls ask for 1, 2, 3 and then 1 again.
void AdManager::showAtCurrentPosition() {
  const int n = static_cast<int>(RotationVideoAdsList.size());
  // A negative position means no advance has happened yet, and an empty list has nothing to index.
  if (AdIndexAtVideoRAdsList < 0 || n == 0) return;
  if (AdIndexAtVideoRAdsList >= n) AdIndexAtVideoRAdsList = 0;  // the list was shortened meanwhile
  const int code = RotationVideoAdsList[static_cast<std::size_t>(AdIndexAtVideoRAdsList)];
  if (auto* adapter = AdController::instance.get()) {
    if (code == 1) adapter->ShowNet1RewardVideo();
    if (code == 2) adapter->ShowNet2RewardBasedVideo();
    if (code == 3) adapter->ShowNet3RewardedVideoAd();
  }
  RotationVideoAdCheckCount = 0;
  setNextVideoAdIndex();
}

void AdManager::VideoWatchedSuccessfully(bool isRewarded) {
  logInfo("------ VideoWatchedSuccessfully rewarded=", isRewarded);
  // Without a waiting callback the result goes to general crediting. Both routes also receive
  // false, so an unearned video is reported too.
  if (!RewardSuccessEvent) {
    if (auto* credit = CallbacksController::instance.get()) credit->VideoRewardCallback(isRewarded);
    return;
  }
  // Taken out of the slot first: the callback may ask for the next video at once.
  RewardVideoCallback callback = std::move(RewardSuccessEvent);
  // A moved-from std::function has an unspecified state; clearing it makes the next empty test
  // reliable. Clearing after the call would erase a callback stored during it.
  RewardSuccessEvent = nullptr;
  callback(isRewarded);
}

// Page hooks.

void AdManager::RunActions(PageType CurrentPage, int LvlNo, int score) {
  logInfo("----- RunActions pageType=", static_cast<int>(CurrentPage));
  switch (CurrentPage) {
    case PageType::Menu:
      if (auto* services = PlayServicesController::instance.get()) services->CheckAutoSignIn();
      RequestRewardVideo();
      break;
    case PageType::LvlSelection:
    case PageType::Upgrade:
    case PageType::InGame:
      RequestRewardVideo();
      break;
    case PageType::LC:
      CheckAndDisplayPopUp(LvlNo);
      UnlockAchievements(LvlNo);
      // A score of 0 or below is not submitted, so a caller without a score can pass 0.
      if (score > 0) SubmitScore(score);
      break;
    case PageType::adRequest:
    case PageType::LF:
    case PageType::PreLF:
      break;
  }
}

// Schedules at most one popup, with rating first. A level in both lists offers rating until
// IsRated is no longer "false", and only then sharing. True means a popup was scheduled, not that
// it is already open.
bool AdManager::CheckAndDisplayPopUp(int LvlNo) {
  auto& store = prefs(*this);
  if (isWifi_OR_Data_Availble() && contains(RatingPopInLevels, LvlNo) &&
      store.getString("IsRated", "false") == "false") {
    invoke("ShowRatePopUp", PopUpDelayTime, [this] { ShowRatePopUp(); });
    return true;
  }
  if (isWifi_OR_Data_Availble() && contains(SharingPopInLevels, LvlNo) &&
      store.getString("IsFBShared", "false") == "false") {
    invoke("ShowSharePopUp", PopUpDelayTime, [this] { ShowSharePopUp(); });
    return true;
  }
  return false;
}

void AdManager::ShowRatePopUp() { openPage(ratePage, "rate"); }
void AdManager::ShowSharePopUp() { openPage(sharePage, "share"); }

bool AdManager::isWifi_OR_Data_Availble() const {
  const auto* services = engine().get<AppServices>();
  return services && services->isNetworkReachable();
}

// The web view page takes precedence; the platform toast is used only when no such page is
// published, so a message is not shown twice.
void AdManager::ShowToast(const std::string& msg) {
  if (auto* web = WebViewPage::published.get())
    web->ShowToastMsg(msg);
  else if (auto* services = engine().get<AppServices>())
    services->showToast(msg);
}

// Follow and share operations.

void AdManager::follow(const std::string& url, std::string_view usedKey, int rewardCoins) {
  // An empty address opens nothing, but the used flag and the reward below do not depend on it.
  if (auto* services = engine().get<AppServices>(); services && !url.empty()) services->openUrl(url);
  prefs(*this).setString(usedKey, "true");
  if (rewardCoins > 0) startRoutine(AddCoinsWithDelay(kFollowRewardDelay, rewardCoins, RewardDescType::Sharing));
}

void AdManager::YoutubeSubscribe(int rewardCoins) { follow(YoutubeUrl, "YoutubeUsed", rewardCoins); }
void AdManager::TwitterFollow(int rewardCoins) { follow(TwitterUrl, "TwitterUsed", rewardCoins); }
void AdManager::FBLike(int rewardCoins) { follow(FacebookUrl, "FacebookUsed", rewardCoins); }
void AdManager::InstagramFollow(int rewardCoins) { follow(InstagramUrl, "InstagramUsed", rewardCoins); }

bool AdManager::FacebookShare(int rewardCoins) {
  // A share that did not happen pays nothing.
  if (!callNative(engine(), kWebViewClass, "FBShare", {ShareUrl})) return false;
  if (rewardCoins > 0) startRoutine(AddCoinsWithDelay(kFollowRewardDelay, rewardCoins, RewardDescType::Sharing));
  return true;
}

bool AdManager::ShareIT() {
  // Passes the sharing reason as its number, 2, to the native side. Unlike FacebookShare, this
  // method starts no payment itself.
  return callNative(engine(), kWebViewClass, "shareIt", {static_cast<int>(RewardDescType::Sharing)});
}

Routine AdManager::AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc) {
  co_await WaitForSeconds{waitTime};
  // Looked up after the wait, so a controller that went away in those seconds is not called
  // through an old pointer.
  if (auto* credit = CallbacksController::instance.get()) credit->AddCoins(coins, TypeofDesc, RewardType::Coins);
}

// Forwarders to game services and the web-view bridge.

void AdManager::ShowLeaderBoards() {
  if (auto* services = PlayServicesController::instance.get()) services->ShowLeaderBoards();
}
void AdManager::ShowAchievements() {
  if (auto* services = PlayServicesController::instance.get()) services->ShowAchievements();
}
void AdManager::SubmitScore(int score) {
  if (auto* services = PlayServicesController::instance.get()) services->SubmitScoreToLB(score);
}
void AdManager::UnlockAchievements(int LvlNo) {
  if (auto* services = PlayServicesController::instance.get()) services->Check_UnlockAchievement(LvlNo);
}
void AdManager::ShowMoreGames() {
  if (auto* web = WebViewPage::published.get()) web->ShowMoreGames();
}

void AdManager::ShowSocialBtns() { openPage(socialBtnsPanel, "social follow"); }
void AdManager::HideSocialBtns() {
  if (auto* p = socialBtnsPanel.get()) p->Close();
}
void AdManager::ShowLCMoreGames() { openPage(lcMoreGames, "more games"); }
void AdManager::HideLCMoreGames() {
  if (auto* p = lcMoreGames.get()) p->Close();
}

}  // namespace hauler
