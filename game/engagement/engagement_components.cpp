/*
 * Binds the engagement classes to text names, so that components, their fields and their click
 * handlers can be reached by string. One helper fills the component registry and the other the
 * action table, and both use the same class name strings. The compiler checks the member pointers
 * but not the strings, so a renamed member still builds while its text name stays as it was.
 */
#include "game/engagement/engagement_components.h"

#include "engine/core/component_registry.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_actions.h"
#include "game/engagement/facebook_controller.h"
#include "game/engagement/follow_handlers.h"
#include "game/engagement/menu_sample.h"
#include "game/engagement/rate_btn_handler.h"
#include "game/engagement/rate_page.h"
#include "game/engagement/share_page.h"
#include "game/engagement/social_btns_controller.h"
#include "game/engagement/web_view_controller.h"
#include "game/engagement/welcome_gift_page.h"

namespace hauler {
namespace {

// Gives each class its name and chains the fields that can be set by name. A member left out of
// the chain is not settable through this registration, so a new field needs its own line here.
void registerPages(ComponentRegistry& r) {
  r.add<RatePage>("RatePage")
      .field("PopUp", &RatePage::PopUp)
      .field("FillStars", &RatePage::FillStars)
      .field("RateBtn", &RatePage::RateBtn)
      .field("ThankYouBtn", &RatePage::ThankYouBtn)
      .field("Desc", &RatePage::Desc);
  r.add<SharePage>("SharePage")
      .field("PopUp", &SharePage::PopUp)
      .field("CloseBtn", &SharePage::CloseBtn)
      .field("Desc", &SharePage::Desc);
  // The field names PopUp and Desc occur on RatePage too; each chain belongs to the class added at
  // its head, so the two do not clash.
  r.add<SocialBtnsController>("SocialBtnsController")
      .field("FacebookBtn", &SocialBtnsController::FacebookBtn)
      .field("YoutubeBtn", &SocialBtnsController::YoutubeBtn)
      .field("TwitterBtn", &SocialBtnsController::TwitterBtn)
      .field("InstagramBtn", &SocialBtnsController::InstagramBtn)
      .field("FBCoinsTxt", &SocialBtnsController::FBCoinsTxt)
      .field("YoutubeCoinsTxt", &SocialBtnsController::YoutubeCoinsTxt)
      .field("TwitterCoinsTxt", &SocialBtnsController::TwitterCoinsTxt)
      .field("InstagramCoinsTxt", &SocialBtnsController::InstagramCoinsTxt)
      .field("AllUsedTxt", &SocialBtnsController::AllUsedTxt)
      .field("FBRewardCoins", &SocialBtnsController::FBRewardCoins)
      .field("YoutubeRewardCoins", &SocialBtnsController::YoutubeRewardCoins)
      .field("TwitterRewardCoins", &SocialBtnsController::TwitterRewardCoins)
      .field("InstagramRewardCoins", &SocialBtnsController::InstagramRewardCoins);
  // Registered by name alone: no field of it is bound here, though two of its methods are bound as
  // actions below.
  r.add<WebViewController>("WebViewController");
  r.add<FacebookController>("FacebookController").field("perms", &FacebookController::perms);
  r.add<RateBtnHandler>("RateBtnHandler");
  // Each of the five handlers from here to InstagramFollowHandler has its own RewardCoins, bound
  // separately from the reward fields of SocialBtnsController. Changing an amount on one side
  // leaves the other as it is.
  r.add<FBLikeHandler>("FBLikeHandler").field("RewardCoins", &FBLikeHandler::RewardCoins);
  r.add<FBShareHandler>("FBShareHandler").field("RewardCoins", &FBShareHandler::RewardCoins);
  r.add<YoutubeSubscribeHandler>("YoutubeSubscribeHandler").field("RewardCoins", &YoutubeSubscribeHandler::RewardCoins);
  r.add<TwitterFollowHandler>("TwitterFollowHandler").field("RewardCoins", &TwitterFollowHandler::RewardCoins);
  r.add<InstagramFollowHandler>("InstagramFollowHandler").field("RewardCoins", &InstagramFollowHandler::RewardCoins);
  // Like RateBtnHandler, this class and the next have neither a field nor an action bound in these
  // helpers.
  r.add<ShowLBHandler>("ShowLBHandler");
  r.add<ShowAchHandler>("ShowAchHandler");
  r.add<MenuSample>("MenuSample").field("CoinsTxt", &MenuSample::CoinsTxt);
}

// Maps a class name and a handler name to a method. The class name is part of each entry because
// handler names repeat: RatePage, SharePage and SocialBtnsController each register a "Close".
void registerActions(UiActions& a) {
  a.add<RatePage>("RatePage", "StarClick", &RatePage::StarClick);
  a.add<RatePage>("RatePage", "RateClick", &RatePage::RateClick);
  a.add<RatePage>("RatePage", "ThankYouClick", &RatePage::ThankYouClick);
  a.add<RatePage>("RatePage", "Close", &RatePage::Close);
  a.add<SharePage>("SharePage", "ShareClick", &SharePage::ShareClick);
  a.add<SharePage>("SharePage", "Close", &SharePage::Close);
  a.add<SocialBtnsController>("SocialBtnsController", "FacebookBtnClick", &SocialBtnsController::FacebookBtnClick);
  a.add<SocialBtnsController>("SocialBtnsController", "YoutubeBtnClick", &SocialBtnsController::YoutubeBtnClick);
  a.add<SocialBtnsController>("SocialBtnsController", "TwitterBtnClick", &SocialBtnsController::TwitterBtnClick);
  a.add<SocialBtnsController>("SocialBtnsController", "InstagramBtnClick", &SocialBtnsController::InstagramBtnClick);
  a.add<SocialBtnsController>("SocialBtnsController", "Close", &SocialBtnsController::Close);
  a.add<WebViewController>("WebViewController", "ShowMoreGames", &WebViewController::ShowMoreGames);
  a.add<WebViewController>("WebViewController", "BackPressedAction", &WebViewController::BackPressedAction);
  a.add<FacebookController>("FacebookController", "FBLogIn", &FacebookController::FBLogIn);
  a.add<FacebookController>("FacebookController", "FBShare", &FacebookController::FBShare);
  // Writing out std::pair in the first entry fixes the element type, so the others can be plain
  // braces. Each method listed must therefore convert to the member pointer type of PlayClick; a
  // handler with different parameters needs its own add call outside the loop.
  for (auto [name, fn] : {std::pair{"PlayClick", &MenuSample::PlayClick},
                          {"WatchVideoClick", &MenuSample::WatchVideoClick},
                          {"FixedRewardVideoClick", &MenuSample::FixedRewardVideoClick},
                          {"LeaderboardsClick", &MenuSample::LeaderboardsClick},
                          {"AchievementsClick", &MenuSample::AchievementsClick},
                          {"MoreGamesClick", &MenuSample::MoreGamesClick},
                          {"FollowClick", &MenuSample::FollowClick},
                          {"SocialLogInClick", &MenuSample::SocialLogInClick},
                          {"SocialShareClick", &MenuSample::SocialShareClick},
                          {"SubmitScoreClick", &MenuSample::SubmitScoreClick},
                          {"ExitClick", &MenuSample::ExitClick}})
    a.add<MenuSample>("MenuSample", name, fn);
}

}  // namespace

// Fills both tables in place. A class with fields and click handlers needs an entry in each
// helper, under the same class name.
void registerEngagementComponents(ComponentRegistry& registry, UiActions& actions) {
  registerPages(registry);
  registerActions(actions);
  // WelcomeGiftPage appears in neither helper: its own function receives both tables, so changes
  // to its names belong there.
  registerWelcomeGiftPage(registry, actions);
}

}  // namespace hauler
