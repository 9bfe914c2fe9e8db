/*
 * Connects a button's click to one ad manager call. The base class adds the click listener in
 * start and finds the ad manager at press time, and the subclass's onPress then picks the
 * operation, passing its own RewardCoins where coins are involved.
 */
#include "game/engagement/follow_handlers.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/ads/ad_manager.h"

namespace hauler {

void AdButtonHandler::start() {
  auto* button = gameObject()->getComponent<Button>();
  if (!button) return;
  // The weak reference turns a click that outlives the component into a no-op.
  button->onClick.addListener([weak = weak_from_this()] {
    auto self = weak.lock();
    auto* ads = AdManager::instance.get();
    if (self && ads) static_cast<AdButtonHandler&>(*self).onPress(*ads);
  });
}

void FBLikeHandler::onPress(AdManager& ads) { ads.FBLike(RewardCoins); }
void FBShareHandler::onPress(AdManager& ads) { ads.FacebookShare(RewardCoins); }
void YoutubeSubscribeHandler::onPress(AdManager& ads) { ads.YoutubeSubscribe(RewardCoins); }
void TwitterFollowHandler::onPress(AdManager& ads) { ads.TwitterFollow(RewardCoins); }
void InstagramFollowHandler::onPress(AdManager& ads) { ads.InstagramFollow(RewardCoins); }
void ShowLBHandler::onPress(AdManager& ads) { ads.ShowLeaderBoards(); }
void ShowAchHandler::onPress(AdManager& ads) { ads.ShowAchievements(); }

}  // namespace hauler
