#pragma once
// Stands in for the menu scene until it is built: a button that goes back to the road, so a
// finished or abandoned level does not end the game. The in-game scene then plays the
// testing-mode level again.
#include "engine/core/component.h"

namespace hauler {

class ComponentRegistry;
class UiActions;

class MenuPlaceholder : public Component {
 public:
  /// The play button: loads the in-game scene.
  void PlayClick();

  void start() override;
};

void registerMenuPlaceholder(ComponentRegistry& registry, UiActions& actions);

}  // namespace hauler
