#pragma once
// The first-launch welcome gift: offered once in the app's life, before the menu scene
// opens. Claiming pays the gift without a coins popup; claiming or closing leads on to the
// menu scene.
#include <string>

#include "engine/core/instance.h"
#include "engine/core/ref.h"
#include "game/ads/popup_page.h"

namespace hauler {

class Button;
class GameObject;
class Text;

class WelcomeGiftPage : public PopupPage {
 public:
  static inline Instance<WelcomeGiftPage> instance;

  /// The panel that slides in.
  Ref<GameObject> PopUp;
  Ref<Button> ClaimBtn;
  /// The page's own text (scene).
  Ref<Text> Desc;
  /// Shows the gift's amount.
  Ref<Text> Amount;
  /// The publisher's privacy-policy page (scene).
  std::string PrivacyUrl;

  void Open() override;
  void claimBtnClick();
  void Close() override;
  void Prviacy();

  void awake() override;

 private:
  bool claimed_ = false;
};

}  // namespace hauler

namespace hauler {
class ComponentRegistry;
class UiActions;
void registerWelcomeGiftPage(ComponentRegistry& registry, UiActions& actions);
}  // namespace hauler
