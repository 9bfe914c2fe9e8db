#pragma once
// Keyboard and game-controller play of the menu's pages. The arrow keys (or WASD, the d-pad,
// the left stick) move a visible focus frame between the buttons of the topmost page; Enter,
// Space or the pad's A button presses the focused one through the UI, exactly as a tap
// would; Escape or the pad's B button presses the page's back control. The focus only ever
// sits on a button that is shown, on screen, interactable and not locked, and the frame
// hides again when the player goes back to the mouse or touch.
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace hauler {

class Button;
class GameObject;
class RectTransform;

/// Marks a page (or popup) for the focus: its buttons form one layer, the topmost shown
/// layer takes the keys.
class FocusPage : public Component {
 public:
  // Scene data.
  /// Pressed by Escape / B; none: Escape does nothing on this page.
  Ref<GameObject> backButton;
  /// Where the focus starts when the page comes up; none: the top-left button.
  Ref<GameObject> firstSelected;
};

class MenuFocus : public Component {
 public:
  // Scene data.
  /// The frame drawn around the focused button (a child of the canvas, drawn last).
  Ref<RectTransform> focusFrame;

  /// The focused button's object, or null.
  GameObject* focused() const { return focused_.get(); }
  /// Whether the focus frame is up (after a key or pad press, until the next touch).
  bool frameShown() const { return frameShown_; }

  /// Directions the focus moves in, in screen axes (y down).
  enum class Move { Left, Right, Up, Down };
  void move(Move direction);
  void press();
  void back();

  void update() override;
  void lateUpdate() override;

 private:
  FocusPage* topPage() const;
  void collect(FocusPage& page);
  bool focusable(const Button& b) const;
  void ensureFocus(FocusPage& page);
  void readPad();
  void placeFrame();

  Ref<GameObject> focused_;
  Ref<FocusPage> page_;
  bool frameShown_ = false;
  int stickDirection_ = -1;  // direction the stick holds, -1 when centred
  std::vector<Button*> buttons_;
};

}  // namespace hauler
