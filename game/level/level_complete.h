#pragma once
// The level complete page. Each time it is shown it pays the level's coins; its next control
// leads back to the menu's level selection.
#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/ref.h"
#include "game/core/scene_handover.h"

namespace hauler {

class GameObject;
class Text;

class LevelComplete : public Component, public LevelCompleteFlag {
 public:
  static inline Instance<LevelComplete> _instance;

  Ref<Text> totalCoinsText;
  Ref<Text> levelRewardTxt;
  /// The level's reward, taken before the first frame.
  int levelCoins = 0;
  /// The x2 control, hidden once it has paid.
  Ref<GameObject> doubleBtn;

  void UpdateCoinText();
  void NextBtnClick();
  void MoreGames();
  void doubleMyLevelScore();

  void onEnable() override;
  void start() override;

 private:
  bool doubled_ = false;
};

/// Store link listing a publisher's games.
inline constexpr const char* kPublisherStoreLinkPrefix = "market://search?q=pub:";

}  // namespace hauler
