/*
 * Shows one unused follow button at a time, with its reward, and moves on after each press. The
 * rotation position and the four used flags live in preferences, so the turn carries on across
 * openings and runs of the game. This code only reads the used flags; the click methods call the
 * ad manager first and then GetBtnDisplay, which reads the flags afresh.
 */
#include "game/engagement/social_btns_controller.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/ads/ad_manager.h"
#include "game/core/prefs.h"
#include "game/engagement/popup_motion.h"

namespace hauler {
namespace {

// Same order as buttons() and as the BtnType values: one index picks both the flag and the button.
constexpr std::array<const char*, 4> kUsedKeys = {"FacebookUsed", "YoutubeUsed", "TwitterUsed", "InstagramUsed"};
// Saved positions are stored under this exact spelling; changing it would restart the rotation at
// Facebook.
constexpr const char* kPositionKey = "ScocialBtnType";

void writeCoins(const Ref<Text>& label, int coins) {
  if (auto* t = label.get()) t->setText(std::to_string(coins));
}

}  // namespace

void SocialBtnsController::awake() { instance.publish(*this); }

void SocialBtnsController::onEnable() { Open(); }

void SocialBtnsController::Open() {
  // Showing the panel runs onEnable, which comes back here; that second pass has nothing to do.
  if (!gameObject()->activeSelf()) {
    gameObject()->setActive(true);
    return;
  }
  writeCoins(FBCoinsTxt, FBRewardCoins);
  writeCoins(YoutubeCoinsTxt, YoutubeRewardCoins);
  writeCoins(TwitterCoinsTxt, TwitterRewardCoins);
  writeCoins(InstagramCoinsTxt, InstagramRewardCoins);
  BtnType = prefs(*this).getInt(kPositionKey, 0);
  hideAll();
  GetBtnDisplay();
}

void SocialBtnsController::Close() { gameObject()->setActive(false); }

void SocialBtnsController::hideAll() {
  for (auto& b : buttons()) setShown(b, false);
}

void SocialBtnsController::GetBtnDisplay() {
  auto& store = prefs(*this);
  // Each pass looks at one slot; at most a full turn plus the wrap is ever needed.
  for (;;) {
    hideAll();
    IsFoundPossibility = false;
    bool anyLeft = false;
    for (const char* key : kUsedKeys) anyLeft = anyLeft || store.getString(key, "false") == "false";
    setShown(AllUsedTxt, !anyLeft);
    // This exit keeps the loop finite: past it at least one flag is "false", and the turn is bound
    // to reach that slot.
    if (!anyLeft) return;
    BtnType = store.getInt(kPositionKey, 0);
    const bool known = BtnType >= 0 && BtnType <= 3;
    // The range check comes first because a stored position can be 4, which would index past the
    // arrays.
    if (known && store.getString(kUsedKeys[BtnType], "false") == "false") {
      setShown(buttons()[BtnType], true);
      IsFoundPossibility = true;
      // The position advances when a button is shown, not when it is pressed, so reopening the
      // panel offers the next one. After Instagram it stores 4.
      store.setInt(kPositionKey, BtnType + 1);
      return;
    }
    // A used slot moves on by one; slot 3 and out-of-range values go to 0. From a stored 4 with
    // only Instagram left, the passes look at 4, 0, 1, 2 and 3, then show it.
    store.setInt(kPositionKey, BtnType + 1 > 3 || !known ? 0 : BtnType + 1);
  }
}

void SocialBtnsController::FacebookBtnClick() {
  if (auto* ads = AdManager::instance.get()) ads->FBLike(FBRewardCoins);
  GetBtnDisplay();
}

void SocialBtnsController::YoutubeBtnClick() {
  if (auto* ads = AdManager::instance.get()) ads->YoutubeSubscribe(YoutubeRewardCoins);
  GetBtnDisplay();
}

void SocialBtnsController::TwitterBtnClick() {
  if (auto* ads = AdManager::instance.get()) ads->TwitterFollow(TwitterRewardCoins);
  GetBtnDisplay();
}

void SocialBtnsController::InstagramBtnClick() {
  if (auto* ads = AdManager::instance.get()) ads->InstagramFollow(InstagramRewardCoins);
  GetBtnDisplay();
}

}  // namespace hauler
