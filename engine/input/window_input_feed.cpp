/*
 * Sorts SDL events by type and passes each to a helper for its device, which translates it into
 * the engine's own terms. Pointer input and loss of focus are queued through push, while keys,
 * wheel, pad buttons and pad axes go through the inject calls. Codes without a translation are
 * dropped. Nothing is kept between events except the list of open controllers, which lives in the
 * input system's Pads: a pad is added when its device appears and leaves when it is unplugged or
 * the list is destroyed.
 */
#include "engine/input/window_input_feed.h"

#include <algorithm>

namespace hauler {

namespace {

// Works on scancodes, which name a place on the keyboard, not the letter printed there. An empty
// result makes apply ignore the key, so a new Key needs a case here before it can be pressed.
std::optional<Key> keyFromScancode(SDL_Scancode sc) {
  switch (sc) {
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_W:
      return Key::W;
    case SDL_SCANCODE_A:
      return Key::A;
    case SDL_SCANCODE_S:
      return Key::S;
    case SDL_SCANCODE_D:
      return Key::D;
    case SDL_SCANCODE_Q:
      return Key::Q;
    case SDL_SCANCODE_E:
      return Key::E;
    case SDL_SCANCODE_R:
      return Key::R;
    case SDL_SCANCODE_C:
      return Key::C;
    case SDL_SCANCODE_P:
      return Key::P;
    case SDL_SCANCODE_M:
      return Key::M;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_RETURN:
    // The keypad's Enter shares a Key with the main one, so code that reads Return cannot tell
    // them apart.
    case SDL_SCANCODE_KP_ENTER:
      return Key::Return;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
      return Key::Escape;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_F1:
      return Key::F1;
    case SDL_SCANCODE_F3:
      return Key::F3;
    case SDL_SCANCODE_F11:
      return Key::F11;
    default:
      return std::nullopt;
  }
}

// Takes the raw byte from the event, not SDL's enum, so buttons beyond those listed can arrive and
// give an empty result.
std::optional<GamepadButton> padButton(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return GamepadButton::South;
    case SDL_CONTROLLER_BUTTON_B:
      return GamepadButton::East;
    case SDL_CONTROLLER_BUTTON_X:
      return GamepadButton::West;
    case SDL_CONTROLLER_BUTTON_Y:
      return GamepadButton::North;
    case SDL_CONTROLLER_BUTTON_BACK:
      return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
      return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return GamepadButton::DpadRight;
    default:
      return std::nullopt;
  }
}

std::optional<GamepadAxis> padAxis(Uint8 a) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
      return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return GamepadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return GamepadAxis::RightTrigger;
    default:
      return std::nullopt;
  }
}

}  // namespace

// The list owns its handles. A pad unplugged earlier was closed and erased by applyController, so
// none is closed twice here.
InputSystem::Pads::~Pads() {
  for (auto* p : open) SDL_GameControllerClose(p);
}

void WindowInputFeed::apply(InputSystem& input, const SDL_Event& e) {
  // The helpers rely on this grouping: applyMouse and applyController treat their default case as
  // motion, and applyFinger takes whatever is neither down nor up as a move. A type added to a
  // group needs its own case in the helper too.
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_MOUSEMOTION:
      applyMouse(input, e);
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      applyFinger(input, e);
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // While a key is held the system keeps sending key-downs marked as repeats; dropping them
      // leaves one press and one release.
      if (e.key.repeat) return;
      if (auto k = keyFromScancode(e.key.keysym.scancode)) input.injectKey(*k, e.type == SDL_KEYDOWN);
      return;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      applyController(input, e);
      return;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_WINDOWEVENT:
      applyWindow(input, e);
      return;
    default:
      return;
  }
}

void WindowInputFeed::applyMouse(InputSystem& input, const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touch screens also send mouse events for their first finger; the finger events count.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      // The mouse acts as a single finger with id 0. The source tag keeps it apart from a screen
      // finger whose SDL id is also 0.
      input.push({e.type == SDL_MOUSEBUTTONDOWN ? InputSystem::EventKind::FingerDown : InputSystem::EventKind::FingerUp,
                  InputSystem::Source::Mouse,
                  0,
                  {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}});
      return;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      // With "natural" scrolling SDL reports the values reversed and marks them flipped.
      // Multiplying by -1 undoes that, so a flipped y of -1 is passed on as 1.
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      input.injectWheel({flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y)});
      return;
    }
    default:  // SDL_MOUSEMOTION
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      // Sent whether or not a button is down, so moves can arrive with no FingerDown before them.
      input.push({InputSystem::EventKind::FingerMove,
                  InputSystem::Source::Mouse,
                  0,
                  {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}});
      return;
  }
}

void WindowInputFeed::applyFinger(InputSystem& input, const SDL_Event& e) {
  // Finger positions come as fractions of the window they touched.
  Vec2 size = input.screenSize_;
  // The lookup gives null when the event's window no longer exists or is unknown; the input
  // system's own screen size then stands in.
  if (SDL_Window* w = SDL_GetWindowFromID(e.tfinger.windowID)) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    // A zero width or height would collapse every touch onto an edge, so the earlier size is kept.
    // In a 1280 by 720 window, a finger at (0.25, 0.5) lands at (320, 360).
    if (ww > 0 && wh > 0) size = {static_cast<float>(ww), static_cast<float>(wh)};
  }
  const InputSystem::EventKind kind = e.type == SDL_FINGERDOWN ? InputSystem::EventKind::FingerDown
                                      : e.type == SDL_FINGERUP ? InputSystem::EventKind::FingerUp
                                                               : InputSystem::EventKind::FingerMove;
  input.push({kind,
              InputSystem::Source::Screen,
              static_cast<std::int64_t>(e.tfinger.fingerId),
              {e.tfinger.x * size.x, e.tfinger.y * size.y}});
}

void WindowInputFeed::applyController(InputSystem& input, const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // In this event `which` is a device index, the form the open call takes. A pad that fails to
      // open gives null and is not stored, so the list holds only live handles.
      if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        if (auto* pad = SDL_GameControllerOpen(e.cdevice.which)) input.pads_->open.push_back(pad);
      return;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto& open = input.pads_->open;
      // For a removal `which` is an instance id instead, so each open pad is asked for its own id.
      // Comparing it with a list position or device index could close the wrong pad.
      auto it = std::find_if(open.begin(), open.end(), [&](SDL_GameController* p) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == e.cdevice.which;
      });
      // A device that was never opened here has no entry and is passed over. The handle is closed
      // before erase, which discards the only stored pointer to it.
      if (it != open.end()) {
        SDL_GameControllerClose(*it);
        open.erase(it);
      }
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // The event's pad id is not passed on, so all open pads drive the same set of buttons.
      if (auto b = padButton(e.cbutton.button)) input.injectGamepadButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
      return;
    default:  // SDL_CONTROLLERAXISMOTION
      // The raw value runs from -32768 to 32767. Dividing by 32767 makes the top exactly 1 but the
      // bottom about -1.00003, which max brings back to -1.
      if (auto a = padAxis(e.caxis.axis)) input.injectGamepadAxis(*a, std::max(-1.0f, e.caxis.value / 32767.0f));
      return;
  }
}

void WindowInputFeed::applyWindow(InputSystem& input, const SDL_Event& e) {
  // Tested first because SDL_Event is a union: this event carries no window data, so e.window must
  // not be read for it.
  if (e.type == SDL_APP_WILLENTERBACKGROUND) {  // a phone call, the home button
    input.push({InputSystem::EventKind::FocusLost});
    return;
  }
  // Keys and fingers held while the window loses focus never report their release.
  if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
    input.push({InputSystem::EventKind::FocusLost});
  if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) input.setScreenSize(e.window.data1, e.window.data2);
}

}  // namespace hauler
