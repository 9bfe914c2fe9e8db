/*
 * Runs the coins popup from hidden to shown and back. Opening it fills in the texts and starts the
 * panel and close button animations, while the coins were already credited by the caller. The
 * extra video it offers is credited through CallbacksController, and the popup then closes.
 */
#include "game/ads/coins_added_popup.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/text.h"
#include "game/ads/callbacks_controller.h"

namespace hauler {

namespace {

constexpr float kSlideFrom = 1000.0f;
constexpr float kSlideSeconds = 0.4f;
constexpr float kCloseDelay = 2.5f;
constexpr float kCloseGrowSeconds = 0.5f;

// Null leaves the line as it is.
const char* thanksFor(AdManager::RewardDescType type) {
  switch (type) {
    case AdManager::RewardDescType::WatchVideo:
      return "Thank you for Watching!";
    case AdManager::RewardDescType::Sharing:
      return "Thank you for Sharing!";
    case AdManager::RewardDescType::Rating:
      return "Thank you for Rating!";
    case AdManager::RewardDescType::Notification:
    case AdManager::RewardDescType::Other:
      return "";
    case AdManager::RewardDescType::WelcomeGift:
      return nullptr;
  }
  return nullptr;
}

}  // namespace

void CoinsAddedPopUp::awake() {
  instance.publish(*this);
  gameObject()->setActive(false);
}

void CoinsAddedPopUp::Open(int Coins, AdManager::RewardDescType rewardType) {
  gameObject()->setActive(true);
  if (auto* desc = Desc.get(); desc && thanksFor(rewardType)) desc->setText(thanksFor(rewardType));
  if (auto* amount = RewardDesc.get()) amount->setText("Your reward " + std::to_string(Coins) + " Coins");
  auto* tweens = engine().get<TweenSystem>();
  // Without a tween system the popup still shows its texts, with the panel and button left as they
  // stand.
  if (!tweens) return;
  if (auto* panel = PopUp.get()) {
    // A slide left from an earlier opening is cancelled before the panel is put at its resting
    // place, so two tweens never move it at once.
    tweens->cancel(*panel);
    panel->transform().setLocalPosition(Vec3{0});
    tweens->moveLocalY(*panel, 0.0f, kSlideSeconds).setFrom(kSlideFrom).setEase(Ease::Spring);
  }
  if (auto* close = CloseBtn.get()) {
    tweens->cancel(*close);
    close->transform().setLocalScale(Vec3{1});
    // Growth starts 2.5 s after opening and takes 0.5 s, so the button reaches full size at 3.0 s.
    tweens->scale(*close, Vec3{1}, kCloseGrowSeconds)
        .setFrom(Vec3{0, 0, 1})
        .setDelay(kCloseDelay)
        .setEase(Ease::Spring);
  }
}

void CoinsAddedPopUp::Close() { gameObject()->setActive(false); }

void CoinsAddedPopUp::WatchVideoClick() {
  auto* ads = AdManager::instance.get();
  if (!ads) return;
  // The callback captures nothing and looks up each object again when the video reports, since any
  // of them may be gone by then.
  ads->ShowRewardVideoWithCallback([](bool rewarded) {
    // An unrewarded video credits nothing and leaves the popup open.
    if (!rewarded) return;
    auto* manager = AdManager::instance.get();
    if (!manager) return;
    const std::string amount = std::to_string(manager->RewardToWatchAnotherVideo);
    if (auto* credit = CallbacksController::instance.get())
      credit->AddCoins(manager->RewardToWatchAnotherVideo, AdManager::RewardDescType::WatchVideo,
                       AdManager::RewardType::WatchVideoAgain);
    manager->ShowToast(amount + " coins added successfully");
    if (auto* popup = instance.get()) popup->Close();
    manager->ShowToast(amount + " Coins added successfully");
  });
}

}  // namespace hauler
