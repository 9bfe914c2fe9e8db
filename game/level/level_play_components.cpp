/*
 * Connects scene data and UI bindings to the level-play components. registerLevelPlayComponents
 * maps type names and keys to members, registerLevelPlayActions maps operation names to handler
 * methods, and the two FieldCodec specialisations read the nested structs that LevelDataT holds.
 * The strings are the contract with the scene data, so a C++ member can be renamed freely as long
 * as its string stays the same.
 */
#include "game/level/level_play_components.h"

#include "engine/audio/audio_clip_codec.h"
#include "engine/core/component_registry.h"
#include "engine/render/sky_material_codec.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_actions.h"
#include "engine/vehicle/follow_camera.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/core/game_enum.h"
#include "game/level/double_reward_obj.h"
#include "game/level/game_manager.h"
#include "game/level/game_manager_ui.h"
#include "game/level/hud_gauges.h"
#include "game/level/level_complete.h"
#include "game/level/level_data.h"
#include "game/level/level_fail.h"
#include "game/level/lf.h"
#include "game/level/passengers.h"
#include "game/level/player_manager.h"
#include "game/level/pre_level_fail.h"
#include "game/level/save_point.h"
#include "game/level/save_point_handler.h"
#include "game/level/testing_launch.h"
#include "game/level/trailer_trigger.h"

namespace hauler {

// Reads one entry of LevelTargets::_levelObjects. Both keys are optional, and an absent one leaves
// the member as it was: {"_iTargetCount": 3} read into a fresh entry gives a count of 3 and a time
// of 0. Unknown keys are ignored, while a value that is not a JSON object, null included, throws
// SceneDataError.
template <>
struct FieldCodec<LevelObjects> {
  static void read(const nlohmann::json& j, LoadContext& ctx, LevelObjects& out) {
    if (!j.is_object()) throw SceneDataError("expected {\"_iTargetCount\": n, \"_iTimeforLevel\": s}");
    if (j.contains("_iTargetCount")) FieldCodec<int>::read(j["_iTargetCount"], ctx, out._iTargetCount);
    if (j.contains("_iTimeforLevel")) FieldCodec<float>::read(j["_iTimeforLevel"], ctx, out._iTimeforLevel);
  }
};

// Reads the whole target description. Both specialisations stand ahead of the registration code
// because C++ requires an explicit specialisation to be declared before a use that would
// instantiate the general template.
template <>
struct FieldCodec<LevelTargets> {
  static void read(const nlohmann::json& j, LoadContext& ctx, LevelTargets& out) {
    if (!j.is_object()) throw SceneDataError("expected an object of level targets");
    // Reads one optional key into a member of whatever type it has. An absent key returns early
    // and keeps the default, so _TimerForLevel stays at -9999 when the scene does not give it.
    auto field = [&](const char* name, auto& member) {
      if (!j.contains(name)) return;
      try {
        // decltype(member) is a reference type here, while the codecs are specialised on plain
        // types, so the reference must be stripped or the lookup would miss them.
        FieldCodec<std::remove_cvref_t<decltype(member)>>::read(j[name], ctx, member);
      } catch (const SceneDataError& e) {
        // Puts the key in front of the inner message, so a bad timer value is reported as
        // "_TimerForLevel: " followed by the codec's own text. Exceptions of other types pass
        // through unchanged.
        throw SceneDataError(std::string(name) + ": " + e.what());
      }
    };
    field("_levelObjects", out._levelObjects);
    field("_TimerForLevel", out._TimerForLevel);
    field("_StartPOS", out._StartPOS);
    field("_TargetsOnMap", out._TargetsOnMap);
  }
};

// A key that is misspelt here compiles without complaint, because the string and the member
// pointer are not checked against each other; change them as a pair.
void registerLevelPlayComponents(ComponentRegistry& r) {
  r.add<GameEnum>("GameEnum");
  r.add<TestingLaunch>("TestingLaunch").field("level", &TestingLaunch::level).field("truck", &TestingLaunch::truck);

  r.add<GameManager>("GameManager")
      .field("levels", &GameManager::levels)
      .field("trucks", &GameManager::trucks)
      .field("topArrow", &GameManager::topArrow)
      .field("miniMap", &GameManager::miniMap)
      .field("highwaySkyBox", &GameManager::highwaySkyBox)
      .field("desertSkyBox", &GameManager::desertSkyBox)
      .field("followCamera", &GameManager::followCamera)
      .field("instruction_1", &GameManager::instruction_1)
      .field("instruction_2", &GameManager::instruction_2)
      .field("levelCompletePage", &GameManager::levelCompletePage)
      .field("levelFailPage", &GameManager::levelFailPage)
      .field("pausePage", &GameManager::pausePage)
      .field("preLevelFailPage", &GameManager::preLevelFailPage)
      .field("initArrow", &GameManager::initArrow)
      .field("outOfTimeTxt", &GameManager::outOfTimeTxt)
      .field("levelReward", &GameManager::levelReward)
      .field("leftMirror", &GameManager::leftMirror)
      .field("isTesting", &GameManager::isTesting)
      .field("testingLevel", &GameManager::testingLevel)
      .field("testingTruck", &GameManager::testingTruck)
      .field("totalCoins", &GameManager::totalCoins)
      .field("myTruck", &GameManager::myTruck)
      .field("myLevel", &GameManager::myLevel)
      .field("playBgSound", &GameManager::playBgSound)
      .field("reverseClip", &GameManager::reverseClip)
      .field("help", &GameManager::help)
      .field("handHelp", &GameManager::handHelp)
      .field("LoadingePanelNew", &GameManager::LoadingePanelNew);

  r.add<GameManagerUI>("GameManagerUI")
      .field("myCarArray", &GameManagerUI::myCarArray)
      .field("myLevelArray", &GameManagerUI::myLevelArray)
      .field("totalCoins", &GameManagerUI::totalCoins);

  // timeToReach is both the limit given by the scene and the running remainder, which is why awake
  // keeps a copy of it. That copy and timerFormatted have no key because the component writes them
  // itself.
  r.add<LevelData>("LevelData")
      .field("initPos", &LevelData::initPos)
      .field("timeToReach", &LevelData::timeToReach)
      .field("timeToReachText", &LevelData::timeToReachText)
      .field("timeBoard", &LevelData::timeBoard)
      .field("directionObj", &LevelData::directionObj)
      .field("levelCompleteCollider", &LevelData::levelCompleteCollider);
  r.add<LevelDataT>("LevelDataT").field("_LevelTargets", &LevelDataT::_LevelTargets);

  r.add<TrailerTrigger>("TrailerTrigger")
      .field("truckTrailer", &TrailerTrigger::truckTrailer)
      .field("wheelColliderObject", &TrailerTrigger::wheelColliderObject)
      .field("goodsToTransport", &TrailerTrigger::goodsToTransport)
      .field("AllPassemgers", &TrailerTrigger::AllPassemgers);
  r.add<Passengers>("Passengers").field("Move", &Passengers::Move).field("Target", &Passengers::Target);
  // vehicleController has no key: start looks it up on the same object.
  r.add<PlayerManager>("PlayerManager").field("mirror", &PlayerManager::mirror);

  r.add<SavePoint>("SavePoint").field("savepointSprite", &SavePoint::savepointSprite);
  r.add<SavePointHandler>("SavePointHandler");
  // The limit belongs to each sensor and stays at -20 without a key. The collision flag is static
  // and shared by the sensors, so it is not scene data.
  r.add<LF>("LF").field("fallLimit", &LF::fallLimit);
  r.add<HudGauges>("HudGauges")
      .field("speedText", &HudGauges::speedText)
      .field("gearText", &HudGauges::gearText)
      .field("gearFace", &HudGauges::gearFace);

  // levelCoins is not bound because start works it out from the GameManager's reward for the
  // level.
  r.add<LevelComplete>("LevelComplete")
      .field("totalCoinsText", &LevelComplete::totalCoinsText)
      .field("levelRewardTxt", &LevelComplete::levelRewardTxt)
      .field("doubleBtn", &LevelComplete::doubleBtn);
  r.add<LevelFail>("LevelFail")
      .field("totalCoinsText", &LevelFail::totalCoinsText)
      .field("reasonText", &LevelFail::reasonText);
  r.add<PreLevelFail>("PreLevelFail")
      .field("continueBtn", &PreLevelFail::continueBtn)
      .field("youCrashed", &PreLevelFail::youCrashed)
      .field("timeUp", &PreLevelFail::timeUp);
  r.add<DoubleRewardObj>("DoubleRewardObj").field("Popup", &DoubleRewardObj::Popup);
}

// The first string of each entry repeats the name the component was registered under, and the
// second names the operation. Both are plain text to the compiler, so renaming a handler method
// does not rename its operation.
void registerLevelPlayActions(UiActions& a) {
  const char* gm = "GameManager";
  a.add<GameManager>(gm, "HideInstruction_1", &GameManager::HideInstruction_1);
  a.add<GameManager>(gm, "HideInstruction_2", &GameManager::HideInstruction_2);
  a.add<GameManager>(gm, "ClosePreLevelPopUp", &GameManager::ClosePreLevelPopUp);
  a.add<GameManager>(gm, "WatchVideoAndContinue", &GameManager::WatchVideoAndContinue);
  a.add<GameManager>(gm, "WatchVid", &GameManager::WatchVid);
  a.add<GameManager>(gm, "PauseClick", &GameManager::PauseClick);
  a.add<GameManager>(gm, "ResumeClick", &GameManager::ResumeClick);
  a.add<GameManager>(gm, "HomeClick", &GameManager::HomeClick);
  a.add<GameManager>(gm, "PauseRetryClick", &GameManager::PauseRetryClick);
  a.add<GameManager>(gm, "closeLoading", &GameManager::closeLoading);
  a.add<LevelComplete>("LevelComplete", "NextBtnClick", &LevelComplete::NextBtnClick);
  a.add<LevelComplete>("LevelComplete", "MoreGames", &LevelComplete::MoreGames);
  a.add<LevelComplete>("LevelComplete", "doubleMyLevelScore", &LevelComplete::doubleMyLevelScore);
  a.add<LevelFail>("LevelFail", "RetryClick", &LevelFail::RetryClick);
  a.add<LevelFail>("LevelFail", "HomeBtnClick", &LevelFail::HomeBtnClick);
  // Show takes a bool, unlike the LevelComplete and LevelFail handlers above, which take no
  // argument.
  a.add<DoubleRewardObj>("DoubleRewardObj", "Show", &DoubleRewardObj::Show);
  a.add<DoubleRewardObj>("DoubleRewardObj", "DoubleRewardedVideo", &DoubleRewardObj::DoubleRewardedVideo);
}

}  // namespace hauler
