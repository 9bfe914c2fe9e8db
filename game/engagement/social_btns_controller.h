#pragma once
// The social follow panel: one follow button at a time (Facebook, YouTube, Twitter,
// Instagram), in rotation, until each has been used once; each pays its coins.
#include <array>

#include "engine/core/instance.h"
#include "engine/core/ref.h"
#include "game/ads/popup_page.h"

namespace hauler {

class GameObject;
class Text;

class SocialBtnsController : public PopupPage {
 public:
  static inline Instance<SocialBtnsController> instance;

  Ref<GameObject> FacebookBtn, YoutubeBtn, TwitterBtn, InstagramBtn;
  Ref<Text> FBCoinsTxt, YoutubeCoinsTxt, TwitterCoinsTxt, InstagramCoinsTxt;
  /// Shown instead of a button once every follow has been used (scene).
  Ref<GameObject> AllUsedTxt;
  int FBRewardCoins = 0, YoutubeRewardCoins = 0, TwitterRewardCoins = 0, InstagramRewardCoins = 0;
  /// Rotation position: 0 Facebook, 1 YouTube, 2 Twitter, 3 Instagram.
  int BtnType = 0;
  /// A button was found to show in the current pass.
  bool IsFoundPossibility = false;

  void awake() override;
  void onEnable() override;
  void Open() override;
  void Close() override;
  void FacebookBtnClick();
  void YoutubeBtnClick();
  void TwitterBtnClick();
  void InstagramBtnClick();

 private:
  /// Shows the next follow button not yet used, from the stored position on.
  void GetBtnDisplay();
  void hideAll();
  std::array<Ref<GameObject>, 4> buttons() const { return {FacebookBtn, YoutubeBtn, TwitterBtn, InstagramBtn}; }
};

}  // namespace hauler
