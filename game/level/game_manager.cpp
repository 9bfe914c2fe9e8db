/*
 * Builds the level when the scene loads, then moves the attempt between play, pause, failure,
 * continue and exit. awake first settles whether this is a test run, because levelNumber and
 * truckIndex depend on isTesting, and then shows the level and truck; start resets the end flags
 * and sets off instructions, music and control listeners. After that, buttons and other components
 * call in, and the end flags together with the visible pages hold the state of the attempt. Steps
 * that must wait go through invoke.
 */
#include "game/level/game_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/driving_controls.h"
#include "engine/ui/text.h"
#include "engine/vehicle/follow_camera.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/ads/ad_manager.h"
#include "game/ads/banner_ad.h"
#include "game/ads/callbacks_controller.h"
#include "game/core/game_enum.h"
#include "game/core/prefs.h"
#include "game/core/scene_handover.h"
#include "game/frontend/audio_clip_manager.h"
#include "game/level/back_key.h"
#include "game/level/level_data.h"
#include "game/level/lf.h"
#include "game/level/player_manager.h"
#include "game/level/save_point.h"
#include "game/level/save_point_handler.h"
#include "game/level/testing_launch.h"
#include "game/level/trailer_trigger.h"
#include "game/services/analytics_manager.h"

namespace hauler {

namespace {

constexpr int kClickSlot = 2;
constexpr int kLevelCompleteSlot = 6;
// Seconds the loading panel stays up before the scene changes.
constexpr float kSceneChangeDelay = 1.5f;

void show(const Ref<GameObject>& obj, bool on) {
  if (auto* o = obj.get()) o->setActive(on);
}

// Gives null for an index outside the list and for an empty link alike, so callers need one test
// for both.
template <class T>
T* element(const std::vector<Ref<T>>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(index)].get();
}

}  // namespace

bool isDesertLevel(int level) { return level == 3 || level == 8 || level == 9 || level == 10 || level == 11; }

int GameManager::menuLevel() const {
  if (auto* sel = ChosenLevel::_instance.get()) return sel->levelNumber;
  return testingLevel;
}

int GameManager::levelNumber() const { return isTesting ? testingLevel : menuLevel(); }

// testingTruck counts from 1 and the result from 0, so testing truck 3 gives index 2, the same
// index the garage would give.
int GameManager::truckIndex() const {
  if (isTesting) return testingTruck - 1;
  if (auto* up = ChosenTruck::_instance.get()) return up->carIndex;
  return 0;
}

// Level 1 reads element 0; a level below 1 or beyond the list pays nothing.
int GameManager::rewardOfLevel(int level) const {
  if (level < 1 || level > static_cast<int>(levelReward.size())) return 0;
  return levelReward[static_cast<std::size_t>(level - 1)];
}

void GameManager::applyTestingLaunch() {
  if (auto* launch = TestingLaunch::_instance.get()) {
    isTesting = true;
    testingLevel = launch->level;
    testingTruck = launch->truck;
  }
}

// The order matters: the launch settings are applied first, and isTesting must be final before
// SetLevelsAndTrucks picks its branch.
void GameManager::awake() {
  applyTestingLaunch();
  // A launch from the command line is a test run even when the menu ran before.
  const bool testingForced = static_cast<bool>(TestingLaunch::_instance);
  // isTesting may still hold the scene's own value here, so a start from the menu asks menuLevel
  // directly; levelNumber could answer with testingLevel.
  if (auto* ads = AdManager::instance.get())
    ads->RunActions(AdManager::PageType::InGame, cameFromMenu && !testingForced ? menuLevel() : levelNumber(), 0);
  if (cameFromMenu && !testingForced) isTesting = false;
  // Published before the level and truck are shown, so that components waking with them can
  // already find it.
  _instance.publish(*this);
  UpdateCoinText();
  SetLevelsAndTrucks();
  auto& store = prefs(*this);
  // The key needs a definite "false", since HideInstruction_1 compares with that word and a
  // missing key would not match by itself.
  if (!store.hasKey("HELP")) store.setString("HELP", "false");
  if (!gameObject()->getComponent<BackKey>()) gameObject()->addComponent<BackKey>();
}

void GameManager::setSky(int level) {
  auto* renderer = engine().get<Renderer>();
  if (!renderer) return;
  renderer->setSky(isDesertLevel(level) ? desertSkyBox : highwaySkyBox);
}

// There are three cases: a test run takes the testing numbers, a start from the menu takes the
// chosen ones, and with neither the myTruck and myLevel linked in the scene are used as they are.
// A number outside the lists leaves an empty link, and the steps below skip it.
void GameManager::SetLevelsAndTrucks() {
  FollowCamera* camera = followCamera.get();
  if (isTesting) {
    for (auto& l : levels) show(l, false);
    auto* level = element(levels, testingLevel - 1);
    myLevel = level ? level->ref() : Ref<GameObject>();
    setSky(testingLevel);
    auto* truck = element(trucks, testingTruck - 1);
    myTruck = truck ? truck->ref() : Ref<GameObject>();
    if (camera && truck) {
      camera->setPlayerVehicle(truck);
      camera->gameObject()->setActive(true);
    }
  } else if (cameFromMenu) {
    auto* truck = element(trucks, truckIndex());
    myTruck = truck ? truck->ref() : Ref<GameObject>();
    auto* level = element(levels, levelNumber() - 1);
    myLevel = level ? level->ref() : Ref<GameObject>();
    if (camera && truck) {
      camera->setPlayerVehicle(truck);
      camera->gameObject()->setActive(true);
    }
    // The camera found in the scene gets the truck as well, which covers a scene where
    // followCamera is not linked.
    if (auto* sceneCamera = engine().findObjectOfType<FollowCamera>(); sceneCamera && truck)
      sceneCamera->setPlayerVehicle(truck);
    setSky(levelNumber());
  }
  show(myTruck, true);
  show(myLevel, true);  // its LevelData becomes the current level here
  GameObject* truck = myTruck.get();
  // This has to come after the level is shown, because LevelData::_instance is that level's only
  // from then on. Without an initPos the truck stays where the scene placed it.
  if (truck && LevelData::_instance) {
    if (auto* start = LevelData::_instance->initPos.get())
      truck->transform().setPositionAndRotation(start->transform().position(), start->transform().rotation());
  }
  if (camera && truck) camera->setPlayerVehicle(truck);
  // The player's controls drive the truck in play.
  if (auto* controls = drivingControls(); controls && truck)
    controls->setVehicle(truck->getComponent<VehicleController>());
}

void GameManager::UpdateCoinText() {
  shownCoins_ = prefs(*this).getInt(GameEnum::totalCoins);
  if (auto* label = totalCoins.get()) label->setText(std::to_string(shownCoins_));
}

// Coins arrive from several places (the level complete page, rewarded videos); the HUD
// follows the stored total rather than each of them.
void GameManager::update() {
  if (prefs(*this).getInt(GameEnum::totalCoins) != shownCoins_) UpdateCoinText();
  handlePageKeys();
}

void GameManager::start() {
  show(instruction_1, false);
  invoke("ShowInstruction_1", 1.0f, [this] { ShowInstruction_1(); });
  if (auto* banner = bannerAd::instance.get()) banner->showBanner();
  if (auto* analytics = AnalyticsManager::instance.get()) analytics->Levelstart(levelNumber());
  HideInstruction_2();
  if (auto* arrow = initArrow.get()) {
    if (auto* trigger = TrailerTrigger::_instance.get(); trigger && trigger->truckTrailer) {
      // The arrow starts 5 units above the trailer's local position, then the tween below moves it
      // up and down without end.
      arrow->transform().setLocalPosition(trigger->truckTrailer->transform().localPosition() + Vec3{0, 5, 0});
    }
    if (auto* tw = engine().get<TweenSystem>()) tw->moveY(*arrow, 0.5f, 0.5f).setEase(Ease::Linear).setLoopPingPong();
  }
  show(miniMap, false);
  isPreLevelFail = false;
  isLevelComplete = false;
  isLevelFail = false;
  if (auto* player = AudioClipManager::Instance(engine())) {
    // Slot 0 of the shared player is the music slot here; an empty list is given that one slot
    // first, so that the assignment has an element to write to.
    if (player->Sounds.empty()) player->Sounds.resize(1);
    player->Sounds[0] = playBgSound;
    player->Play(0);
  }
  isReverse = false;
  listenToDrivingControls();
}

// awake calls this before start has filled controls_, so the scene search serves the early callers
// and the stored link the later ones.
DrivingControls* GameManager::drivingControls() const {
  if (auto* c = controls_.get()) return c;
  return engine().findObjectOfType<DrivingControls>();
}

// The gear button sets isReverse; the camera button switches the follow camera's view.
void GameManager::listenToDrivingControls() {
  auto* controls = engine().findObjectOfType<DrivingControls>();
  if (!controls) return;
  controls_ = Ref<DrivingControls>(std::static_pointer_cast<DrivingControls>(controls->shared_from_this()));
  // Both listeners capture this, so their ids are kept for onDestroy to remove them; otherwise
  // controls that live longer would call into a destroyed component.
  reverseListener_ = controls->addReverseListener([this](bool reverse) { isReverse = reverse; });
  cameraListener_ = controls->addCameraViewListener([this] {
    if (auto* camera = followCamera.get()) camera->nextView();
  });
}

void GameManager::nextCameraView() {
  if (auto* controls = controls_.get()) {
    controls->requestNextCameraView();
  } else if (auto* camera = followCamera.get()) {
    camera->nextView();
  }
}

void GameManager::onDestroy() {
  if (auto* controls = controls_.get()) {
    controls->removeListener(reverseListener_);
    controls->removeListener(cameraListener_);
  }
}

void GameManager::ShowInstruction_1() { show(instruction_1, true); }

// The first-time help follows the closing of the first panel: the help shows at once, the hand 3
// seconds later, and both vanish 6 seconds after that. HELP turns "true" only at that last step,
// so a player who leaves after 5 seconds sees the help again in the next level.
void GameManager::HideInstruction_1() {
  show(instruction_1, false);
  if (prefs(*this).getString("HELP") == "false") ShowFirstHelp();
}

void GameManager::ShowInstruction_2() { show(instruction_2, true); }
void GameManager::HideInstruction_2() { show(instruction_2, false); }

void GameManager::ShowFirstHelp() {
  show(help, true);
  invoke("ShowHandHelp", 3.0f, [this] { ShowHandHelp(); });
}

void GameManager::ShowHandHelp() {
  show(handHelp, true);
  invoke("DisableAllStartHelp", 6.0f, [this] { DisableAllStartHelp(); });
}

void GameManager::DisableAllStartHelp() {
  prefs(*this).setString("HELP", "true");
  show(help, false);
  show(handHelp, false);
}

// The flag is set before the page is shown, so a further finish contact returns at the top. Test
// runs show the page but unlock nothing.
void GameManager::LevelComplete() {
  // Several finish contacts in one attempt (a truck has more than one collider) count once.
  if (isLevelComplete) return;
  playSound(engine(), kLevelCompleteSlot);
  isLevelComplete = true;
  show(levelCompletePage, true);  // the page pays the level's coins as it is shown
  if (auto* player = PlayerManager::_instance.get()) player->StopTruck();
  if (isTesting) return;
  auto& store = prefs(*this);
  const int level = levelNumber();
  const int unlocked = store.getInt(GameEnum::levelUnlocked);
  // Only finishing the newest open level unlocks another: with 3 unlocked, finishing level 3
  // stores 4, while finishing level 2 changes nothing. The count stops at kLevelCount.
  if (level >= unlocked) {
    const int next = std::min(unlocked + 1, kLevelCount);
    store.setInt(GameEnum::levelUnlocked, next);
    logInfo("____PlayerPrefValue__", next);
    logInfo("___levelnumber___", level);
  }
}

void GameManager::ShowPrefailPopUp() {
  logInfo("Showing PreLevelFail PopUp");
  show(preLevelFailPage, true);
  isPreLevelFail = true;
  if (auto* player = PlayerManager::_instance.get()) player->StopTruck();
}

void GameManager::ShowLevelFailPopUp() {
  isLevelFail = true;
  show(levelFailPage, true);
}

// Closing the offer to continue means giving up the attempt, so the fail page takes its place.
void GameManager::ClosePreLevelPopUp() {
  playSound(engine(), kClickSlot);
  show(preLevelFailPage, false);
  show(levelFailPage, true);
}

// Puts the attempt back to the last save point: flags and pages first, then the clock, then the
// truck and trailer. The truck is held still for 0.2 seconds until ResettingTrailers lets physics
// act on it again.
void GameManager::WatchVideoAndContinue() {
  isLevelFail = false;
  isPreLevelFail = false;
  LF::isCollided = false;
  show(preLevelFailPage, false);
  if (auto* player = PlayerManager::_instance.get()) player->StartTruck();
  if (auto* level = LevelData::_instance.get()) {
    level->StartTimer();
    // A clock that ran out gets 40 seconds on top of the time stored at the save point, so a
    // stored 25 becomes 65. A crash with time left returns to the stored 25.
    if (level->timeToReach <= 0) {
      logInfo("Time is_", level->timeToReach, "__so start timer again");
      level->timeToReach = SavePoint::timeWhenSavepointCollected + 40.0f;
    } else {
      level->timeToReach = SavePoint::timeWhenSavepointCollected;
    }
  }
  if (auto* label = outOfTimeTxt.get(); label && label->gameObject()) label->gameObject()->setActive(false);
  GameObject* truck = myTruck.get();
  if (!truck) return;
  auto* body = truck->getComponent<Rigidbody>();
  // The crash's motion is cleared before the move; otherwise the truck would carry its old speed
  // and spin to the save point.
  if (body) {
    body->setVelocity(Vec3{0});
    body->setAngularVelocity(Vec3{0});
    body->setUseGravity(false);
  }
  // The truck must be moved before the trailer is parked, because the trailer is lined up with the
  // truck's new place. With no save point the truck stays where it is.
  if (auto* handler = SavePointHandler::_instance.get()) {
    if (auto* point = handler->lastSavePoint.get())
      truck->transform().setPositionAndRotation(point->transform().position(), point->transform().rotation());
  }
  if (auto* vehicle = truck->getComponent<VehicleController>()) vehicle->setSpeed(0);
  if (body) body->setKinematic(true);
  if (auto* trigger = TrailerTrigger::_instance.get()) {
    // The trailer and what is left of the load come back with the truck, lined up behind it;
    // a trailer left at the crash would be dragged to the truck by its hitch.
    trigger->ParkTrailerBehind(*truck);
    trigger->FreezGoodsValues();
  }
  invoke("ResettingTrailers", 0.2f, [this] { ResettingTrailers(); });
}

// The second half of the continue: the truck becomes a dynamic body again before the trailer is
// released.
void GameManager::ResettingTrailers() {
  GameObject* truck = myTruck.get();
  if (!truck) return;
  if (auto* body = truck->getComponent<Rigidbody>()) {
    body->setUseGravity(true);
    body->setKinematic(false);
  }
  if (auto* trigger = TrailerTrigger::_instance.get()) trigger->ReleaseTrailer();
}

void GameManager::WatchVid() {
  auto* ads = AdManager::instance.get();
  if (!ads) return;
  // The callback captures nothing and looks up the manager when it runs, as the scene may have
  // changed by the time the video ends. A video without a reward ends here and pays nothing.
  ads->ShowRewardVideoWithCallback([](bool rewarded) {
    if (!rewarded) return;
    if (auto* credit = CallbacksController::instance.get())
      credit->AddCoins(200, AdManager::RewardDescType::WatchVideo, AdManager::RewardType::Coins);
    // The HUD's total shows the coins at once.
    if (auto* gm = GameManager::_instance.get())
      if (auto* label = gm->totalCoins.get()) label->setText(std::to_string(prefs(*gm).getInt(GameEnum::totalCoins)));
  });
}

// Time scale 0 also holds back the delayed steps that count game time, so ResumeClick, HomeClick
// and PauseRetryClick each set it back to 1.
void GameManager::PauseClick() {
  playSound(engine(), kClickSlot);
  show(pausePage, true);
  if (auto* banner = bannerAd::instance.get()) banner->showMediumBanner();
  engine().time().setTimeScale(0);
}

void GameManager::ResumeClick() {
  playSound(engine(), kClickSlot);
  show(pausePage, false);
  engine().time().setTimeScale(1);
  if (auto* banner = bannerAd::instance.get()) banner->showBanner();
}

// Home and retry set the time scale back first: the delayed scene change counts game time.
void GameManager::HomeClick() {
  playSound(engine(), kClickSlot);
  engine().time().setTimeScale(1);
  show(LoadingePanelNew, true);
  invoke("GotoHome", kSceneChangeDelay, [this] { GotoHome(); });
}

void GameManager::GotoHome() { engine().scenes().loadScene("MainMenu"); }

void GameManager::PauseRetryClick() {
  playSound(engine(), kClickSlot);
  engine().time().setTimeScale(1);
  show(LoadingePanelNew, true);
  invoke("GotoRetry", kSceneChangeDelay, [this] { GotoRetry(); });
}

// Reloads by the active scene's build index, so retry works in whichever scene this manager runs.
void GameManager::GotoRetry() { engine().scenes().loadScene(engine().scenes().activeScene().buildIndex); }

void GameManager::closeLoading() { show(LoadingePanelNew, false); }

}  // namespace hauler
