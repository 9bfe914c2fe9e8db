#pragma once
// The level selection page: fifteen level buttons on a strip of three pages of five. Open
// levels show without their lock picture; the strip scrolls a page at a time by its arrows
// or a swipe, and each time the page is shown it moves to the page of the highest open
// level. Choosing an open level loads "InGame". The instance outlives the menu scene, so the
// chosen number stays readable in the level.
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "game/core/scene_handover.h"

namespace hauler {

class GameObject;
class Image;
class Text;

class LevelSelection : public ChosenLevel {
 public:
  static inline Instance<LevelSelection> _instance{Keep::AfterDestroy};

  // Scene data.
  /// The level buttons in level order; child 1 of each holds its lock picture.
  std::vector<Ref<Image>> levels;
  /// The strip holding every level button; it moves along its local x axis.
  Ref<GameObject> allLevels;
  Ref<Image> nextBtn;
  Ref<Image> previousBtn;
  Ref<Text> totalCoinText;

  /// The page of the strip on show: 0, 1 or 2.
  int clickCount() const { return clickCount_; }
  /// Width of one strip page in canvas units.
  static constexpr int moveValue = 1500;

  void SelectLevel(int currentLevel);
  void NextClick();
  void PreviousClick();
  void CheckLevelImages();
  void OpenUnlockedLevel();
  void UpdateCoinText();
  /// Whether level n (1-based) shows its lock picture.
  bool showsLock(int n) const;

  void awake() override;
  void start() override;
  void onEnable() override;
  void update() override;

 private:
  /// Publishes this page under its own name and as the level the in-game scene reads.
  void publishSelf();
  void moveStrip(float x, Ease ease);
  void followSwipe();
  int clickCount_ = 0;
  std::optional<int> swipeFinger_;
  Vec2 swipeStart_{0, 0};
};

/// The strip page that holds the highest of `openLevels` open levels.
int stripPageFor(int openLevels);

}  // namespace hauler
