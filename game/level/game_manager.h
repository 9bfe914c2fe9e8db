#pragma once
// The controller of the in-game scene. When the scene loads it turns the menu's choice of
// level and truck into a running level (level root, truck, sky, start point, follow camera),
// runs the start-up instructions and the first-time help, owns the attempt's end flags, opens
// the result pages, pauses and resumes, leaves for the menu or reloads, and performs the
// continue after a crash. The other in-game components reach it through `_instance`.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/ref.h"
#include "game/core/scene_handover.h"

namespace hauler {

class AudioClip;
class DrivingControls;
class FollowCamera;
class GameObject;
struct SkyMaterial;
class Text;

class GameManager : public Component, public CameFromMenuFlag {
 public:
  static inline Instance<GameManager> _instance;

  // Scene data.
  /// Level roots; element n - 1 is level n. All start hidden.
  std::vector<Ref<GameObject>> levels;
  /// Truck objects; element i is truck index i. All start hidden.
  std::vector<Ref<GameObject>> trucks;
  Ref<GameObject> topArrow;
  Ref<GameObject> miniMap;
  std::shared_ptr<SkyMaterial> highwaySkyBox;
  std::shared_ptr<SkyMaterial> desertSkyBox;
  Ref<FollowCamera> followCamera;
  Ref<GameObject> instruction_1;
  Ref<GameObject> instruction_2;
  Ref<GameObject> levelCompletePage;
  Ref<GameObject> levelFailPage;
  Ref<GameObject> pausePage;
  Ref<GameObject> preLevelFailPage;
  Ref<GameObject> initArrow;
  Ref<Text> outOfTimeTxt;
  bool isLevelComplete = false;
  bool isLevelFail = false;
  bool isPreLevelFail = false;
  /// Coins for completing each level; element n - 1 is level n.
  std::vector<int> levelReward;
  Ref<GameObject> leftMirror;
  bool isTesting = false;
  /// 1-based level and truck numbers used in testing mode.
  int testingLevel = 1;
  int testingTruck = 1;
  Ref<Text> totalCoins;
  Ref<GameObject> myTruck;
  Ref<GameObject> myLevel;
  std::shared_ptr<AudioClip> playBgSound;
  std::shared_ptr<AudioClip> reverseClip;
  /// Reverse gear selected; set and cleared by the driving controls' gear button.
  bool isReverse = false;
  Ref<GameObject> help;
  Ref<GameObject> handHelp;
  Ref<GameObject> LoadingePanelNew;

  /// The level number in play: testingLevel in testing mode, otherwise the menu's choice
  /// (testingLevel when there was no menu).
  int levelNumber() const;
  /// The truck index in play (0-based): testingTruck - 1 in testing mode, otherwise the
  /// garage's choice (0 when there was no menu).
  int truckIndex() const;
  /// The level's coin reward, 0 when levelReward has no element for it.
  int rewardOfLevel(int level) const;

  void SetLevelsAndTrucks();
  void UpdateCoinText();
  void ShowInstruction_1();
  void HideInstruction_1();
  void ShowInstruction_2();
  void HideInstruction_2();
  void ShowFirstHelp();
  void ShowHandHelp();
  void DisableAllStartHelp();
  void LevelComplete();
  void ShowPrefailPopUp();
  void ShowLevelFailPopUp();
  void ClosePreLevelPopUp();
  void WatchVideoAndContinue();
  void ResettingTrailers();
  void WatchVid();
  void PauseClick();
  void ResumeClick();
  void HomeClick();
  void GotoHome();
  void PauseRetryClick();
  void GotoRetry();
  void closeLoading();

  /// The scene's on-screen driving controls, if any.
  DrivingControls* drivingControls() const;
  /// Switches the follow camera to its next view, through the driving controls when the scene
  /// has them (so everything listening to the camera button hears it).
  void nextCameraView();

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  void listenToDrivingControls();
  void handlePageKeys();
  /// The coin total the HUD label shows; it follows the store whoever pays (finish, videos).
  int shownCoins_ = -1;
  void applyTestingLaunch();
  int menuLevel() const;
  Ref<DrivingControls> controls_;
  int reverseListener_ = 0;
  int cameraListener_ = 0;
  void setSky(int level);
};

/// Sky of a level: the desert sky for 3, 8, 9, 10 and 11, the highway sky for the others.
bool isDesertLevel(int level);

}  // namespace hauler
