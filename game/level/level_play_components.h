#pragma once
// Scene-data registration of the level-play components and their page actions.

namespace hauler {

class ComponentRegistry;
class UiActions;

/// Registers GameManager, GameManagerUI, LevelData, LevelDataT, TrailerTrigger, Passengers,
/// PlayerManager, SavePoint, SavePointHandler, LF, LevelComplete, LevelFail, PreLevelFail,
/// DoubleRewardObj, TestingLaunch and GameEnum with their scene fields.
void registerLevelPlayComponents(ComponentRegistry& registry);
/// Offers the page operations (PauseClick, NextBtnClick, RetryClick, ...) to UI bindings.
void registerLevelPlayActions(UiActions& actions);

}  // namespace hauler
