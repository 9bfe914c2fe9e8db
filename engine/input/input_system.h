#pragma once
// Touches, keyboard and game controllers, sampled once per frame.
//
// Events arrive at any time (from the window's event pump through WindowInputFeed, or from tests
// and the scenario runner through the inject calls) and are queued; beginFrame() applies the
// queue in arrival order and builds this frame's touch list and key edges. Add this subsystem
// before the UI system so that UI pointer events see the fresh touch list.
//
// Touch phases follow the usual mobile rules: a finger is listed as Began in the frame it
// went down, then Moved or Stationary, then Ended (or Cancelled) for one frame, after which it
// is gone. A finger that goes down and up between two frames is still listed as Began first
// and Ended in the next frame, so no tap is lost. On desktop the left mouse button is a finger.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/subsystem.h"
#include "engine/input/key.h"
#include "engine/input/touch.h"

namespace hauler {

class InputSystem : public Subsystem {
 public:
  InputSystem();
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  void beginFrame() override;

  /// Size of the window in pixels, used to turn the normalised finger coordinates of touch
  /// screens into pixels when the event does not name a window.
  void setScreenSize(int width, int height) { screenSize_ = {static_cast<float>(width), static_cast<float>(height)}; }

  // Injection for headless runs and tests; the mouse pointer counts as one finger.
  void injectPointerDown(Vec2 position);
  void injectPointerMove(Vec2 position);
  void injectPointerUp(Vec2 position);
  /// A finger with a caller-chosen id. Began puts it down, Moved or Stationary moves it, Ended
  /// and Cancelled lift it.
  void injectTouch(int fingerId, Vec2 position, TouchPhase phase);
  void injectKey(Key key, bool down);
  void injectGamepadButton(GamepadButton button, bool down);
  void injectGamepadAxis(GamepadAxis axis, float value);
  /// Mouse wheel notches: x to the right, y away from the player (scrolling up).
  void injectWheel(Vec2 notches);

  // Touches of this frame.
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  /// Last position of the mouse pointer, with or without a button down.
  Vec2 mousePosition() const { return mousePosition_; }
  /// Mouse wheel notches turned this frame (x to the right, y away from the player).
  Vec2 wheel() const { return wheel_; }

  // Keyboard: held now, went down this frame, went up this frame.
  bool key(Key k) const { return held_[index(k)]; }
  bool keyDown(Key k) const { return pressed_[index(k)]; }
  bool keyUp(Key k) const { return released_[index(k)]; }
  /// The device back key (Escape on desktop) went down this frame.
  bool backPressed() const { return keyDown(Key::Escape); }
  /// A dialog over the game took this frame's back key: nothing after it sees the press.
  void takeBackPress() { pressed_[index(Key::Escape)] = false; }

  // Game controllers, all connected pads merged.
  bool gamepadButton(GamepadButton b) const { return padHeld_[static_cast<std::size_t>(b)]; }
  bool gamepadButtonDown(GamepadButton b) const { return padPressed_[static_cast<std::size_t>(b)]; }
  float gamepadAxis(GamepadAxis a) const { return axes_[static_cast<std::size_t>(a)]; }
  int gamepadCount() const;

  /// One queued input event, as the window feed or an inject call made it. A frame's events
  /// are what a replay records and feeds back.
  enum class EventKind : std::uint8_t {
    FingerDown,
    FingerMove,
    FingerUp,
    FingerCancel,
    Key,
    PadButton,
    PadAxis,
    FocusLost,
    Wheel,  // notches in position
  };
  /// Where a finger comes from: the mouse, a touch screen finger, or an injected finger id.
  enum class Source : std::uint8_t { Mouse, Screen, Injected };
  struct Event {
    EventKind kind;
    Source source = Source::Mouse;
    std::int64_t sourceId = 0;
    Vec2 position{0, 0};
    int code = 0;  // key, button or axis
    bool down = false;
    float value = 0;
  };
  /// Queues an event exactly as recorded.
  void injectEvent(const Event& e) { push(e); }
  /// The events the last beginFrame applied, in order.
  const std::vector<Event>& eventsThisFrame() const { return applied_; }

 private:
  friend class WindowInputFeed;
  struct Finger {
    Source source;
    std::int64_t sourceId;
    int fingerId;
    Vec2 position;
    Vec2 previous;
    bool began = false;
    bool ended = false;
    bool cancelled = false;
    bool liftNextFrame = false;  // went down and up between two frames
    bool cancelNextFrame = false;
  };

  static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
  void push(const Event& q) { queue_.push_back(q); }
  Finger* findFinger(Source s, std::int64_t id);
  int lowestFreeFingerId() const;
  void apply(const Event& q);
  void releaseEverything();

  std::vector<Event> queue_;
  std::vector<Event> applied_;
  std::vector<Finger> fingers_;
  std::vector<Touch> touches_;
  Vec2 screenSize_{1280, 720};
  Vec2 mousePosition_{0, 0};
  Vec2 wheel_{0, 0};
  bool mouseDown_ = false;
  std::array<bool, kKeyCount> held_{};
  std::array<bool, kKeyCount> pressed_{};
  std::array<bool, kKeyCount> released_{};
  std::array<bool, kGamepadButtonCount> padHeld_{};
  std::array<bool, kGamepadButtonCount> padPressed_{};
  std::array<float, kGamepadAxisCount> axes_{};

  struct Pads;  // open controller handles, defined with the window feed
  std::unique_ptr<Pads> pads_;
};

}  // namespace hauler
