#pragma once
// What a player sees when a scene cannot be played (a level or truck file that is broken):
// the error, readable, on a page of its own, with a button back to the menu, or to quit when
// the menu itself is what failed. Nothing of the broken scene is left running behind it.
#include <filesystem>
#include <string>

#include "engine/core/component.h"

namespace hauler {

class ComponentRegistry;
class Engine;
class UiActions;

class BrokenScenePage : public Component {
 public:
  /// Scene data: where the button goes; empty means it quits the game.
  std::string backScene;

  void BackClick();
};

void registerBrokenScenePage(ComponentRegistry& registry, UiActions& actions);

/// Builds the page into the (emptied) current scene.
void showBrokenScenePage(Engine& engine, const std::filesystem::path& assetsDir, const std::string& failedScene,
                         const std::string& message);

}  // namespace hauler
