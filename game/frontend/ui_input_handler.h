#pragma once
// The menu's button dispatcher. Every named button reports its name here: the button shrinks
// and springs back, the click sounds, and 0.2 seconds later the name is routed to a page
// operation. Each press schedules its own dispatch, and a dispatch acts on the name stored
// last, so two presses within 0.2 seconds both run the second button's action.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"

namespace hauler {

class GameObject;

class UIInputHandler : public Component {
 public:
  /// The name reported last.
  std::string buttonName;
  /// The control being animated: the one the UI reports as selected at the press.
  Ref<GameObject> buttonObject;
  /// Curve of the press animation (scene data).
  Ease effectType = Ease::OutBack;

  /// The one entry point of every named button.
  void StringName(const std::string& name);
  void ButtonClick();
  void ButtonDownAnim();
  void ButtonUpAnim();

 private:
  void restoreScale(const Ref<GameObject>& target);
};

/// Runs the action of a dispatcher name; false for a name the dispatcher does not know.
bool dispatchButtonName(Engine& engine, std::string_view name);

}  // namespace hauler
