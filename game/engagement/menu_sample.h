#pragma once
// The framework's sample menu: one button for each of the framework's operations, with a
// coin balance of its own ("MyCoins"), kept apart from the game's coins.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace hauler {

class Text;

class MenuSample : public Component {
 public:
  static constexpr int kVideoReward = 1000;

  Ref<Text> CoinsTxt;

  void start() override;
  void onDestroy() override;

  void PlayClick();
  void WatchVideoClick();
  void FixedRewardVideoClick();
  void LeaderboardsClick();
  void AchievementsClick();
  void MoreGamesClick();
  void FollowClick();
  void SocialLogInClick();
  void SocialShareClick();
  void SubmitScoreClick();
  /// What the back key does here: the exit page (or closing the web page shown).
  void ExitClick();

 private:
  void showCoins();
};

}  // namespace hauler
