#pragma once
// Small components that bind the button on their object to a follow, share, leaderboard or
// achievements operation of the ad manager. They pay on every press: the follow panel is the
// one that offers each follow only once.
#include "engine/core/component.h"

namespace hauler {

class AdManager;

class AdButtonHandler : public Component {
 public:
  void start() override;

 protected:
  virtual void onPress(AdManager& ads) = 0;
};

class FBLikeHandler : public AdButtonHandler {
 public:
  int RewardCoins = 0;

 protected:
  void onPress(AdManager& ads) override;
};

class FBShareHandler : public AdButtonHandler {
 public:
  int RewardCoins = 0;

 protected:
  void onPress(AdManager& ads) override;
};

class YoutubeSubscribeHandler : public AdButtonHandler {
 public:
  int RewardCoins = 0;

 protected:
  void onPress(AdManager& ads) override;
};

class TwitterFollowHandler : public AdButtonHandler {
 public:
  int RewardCoins = 0;

 protected:
  void onPress(AdManager& ads) override;
};

class InstagramFollowHandler : public AdButtonHandler {
 public:
  int RewardCoins = 0;

 protected:
  void onPress(AdManager& ads) override;
};

class ShowLBHandler : public AdButtonHandler {
 protected:
  void onPress(AdManager& ads) override;
};

class ShowAchHandler : public AdButtonHandler {
 protected:
  void onPress(AdManager& ads) override;
};

}  // namespace hauler
