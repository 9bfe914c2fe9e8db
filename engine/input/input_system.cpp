#include "engine/input/input_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace hauler {

namespace {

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

struct InputSystem::Pads {
  std::vector<SDL_GameController*> open;
  ~Pads() {
    for (auto* p : open) SDL_GameControllerClose(p);
  }
};

InputSystem::InputSystem() : pads_(std::make_unique<Pads>()) {
  queue_.reserve(64);
  fingers_.reserve(10);
  touches_.reserve(10);
}

InputSystem::~InputSystem() = default;

int InputSystem::gamepadCount() const { return static_cast<int>(pads_->open.size()); }

void InputSystem::injectPointerDown(Vec2 p) { push({EventKind::FingerDown, Source::Mouse, 0, p}); }
void InputSystem::injectPointerMove(Vec2 p) { push({EventKind::FingerMove, Source::Mouse, 0, p}); }
void InputSystem::injectPointerUp(Vec2 p) { push({EventKind::FingerUp, Source::Mouse, 0, p}); }
void InputSystem::injectFocusLost() { push({EventKind::FocusLost}); }

void InputSystem::injectTouch(int fingerId, Vec2 p, TouchPhase phase) {
  EventKind kind = EventKind::FingerMove;
  if (phase == TouchPhase::Began) kind = EventKind::FingerDown;
  if (phase == TouchPhase::Ended) kind = EventKind::FingerUp;
  if (phase == TouchPhase::Cancelled) kind = EventKind::FingerCancel;
  push({kind, Source::Injected, fingerId, p});
}

void InputSystem::injectKey(Key k, bool down) {
  Queued q{EventKind::Key};
  q.code = static_cast<int>(k);
  q.down = down;
  push(q);
}

void InputSystem::injectGamepadButton(GamepadButton b, bool down) {
  Queued q{EventKind::PadButton};
  q.code = static_cast<int>(b);
  q.down = down;
  push(q);
}

void InputSystem::injectGamepadAxis(GamepadAxis a, float value) {
  Queued q{EventKind::PadAxis};
  q.code = static_cast<int>(a);
  q.value = value;
  push(q);
}

void InputSystem::handleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touch screens also send mouse events for their first finger; the finger events count.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      push({e.type == SDL_MOUSEBUTTONDOWN ? EventKind::FingerDown : EventKind::FingerUp,
            Source::Mouse,
            0,
            {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}});
      return;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      push({EventKind::FingerMove, Source::Mouse, 0, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}});
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      Vec2 size = screenSize_;
      if (SDL_Window* w = SDL_GetWindowFromID(e.tfinger.windowID)) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        if (ww > 0 && wh > 0) size = {static_cast<float>(ww), static_cast<float>(wh)};
      }
      const EventKind kind = e.type == SDL_FINGERDOWN ? EventKind::FingerDown
                             : e.type == SDL_FINGERUP ? EventKind::FingerUp
                                                      : EventKind::FingerMove;
      push({kind,
            Source::Screen,
            static_cast<std::int64_t>(e.tfinger.fingerId),
            {e.tfinger.x * size.x, e.tfinger.y * size.y}});
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) return;
      if (auto k = keyFromScancode(e.key.keysym.scancode)) injectKey(*k, e.type == SDL_KEYDOWN);
      return;
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        if (auto* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_->open.push_back(pad);
      return;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto& open = pads_->open;
      auto it = std::find_if(open.begin(), open.end(), [&](SDL_GameController* p) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == e.cdevice.which;
      });
      if (it != open.end()) {
        SDL_GameControllerClose(*it);
        open.erase(it);
      }
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (auto b = padButton(e.cbutton.button)) injectGamepadButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
      return;
    case SDL_CONTROLLERAXISMOTION:
      if (auto a = padAxis(e.caxis.axis)) injectGamepadAxis(*a, std::max(-1.0f, e.caxis.value / 32767.0f));
      return;
    case SDL_APP_WILLENTERBACKGROUND:  // a phone call, the home button
      push({EventKind::FocusLost});
      return;
    case SDL_WINDOWEVENT:
      // Keys and fingers held while the window loses focus never report their release.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
        push({EventKind::FocusLost});
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) setScreenSize(e.window.data1, e.window.data2);
      return;
    default:
      return;
  }
}

InputSystem::Finger* InputSystem::findFinger(Source s, std::int64_t id) {
  for (auto& f : fingers_)
    if (f.source == s && f.sourceId == id && !f.ended && !f.cancelled) return &f;
  return nullptr;
}

int InputSystem::lowestFreeFingerId() const {
  for (int id = 0;; ++id) {
    bool used = false;
    for (auto& f : fingers_) used = used || f.fingerId == id;
    if (!used) return id;
  }
}

void InputSystem::apply(const Queued& q) {
  switch (q.kind) {
    case EventKind::FingerDown: {
      if (q.source == Source::Mouse) {
        mousePosition_ = q.position;
        mouseDown_ = true;
      }
      if (Finger* f = findFinger(q.source, q.sourceId)) {  // a repeated down only moves it
        f->position = q.position;
        return;
      }
      const int id = q.source == Source::Injected ? static_cast<int>(q.sourceId) : lowestFreeFingerId();
      fingers_.push_back({q.source, q.sourceId, id, q.position, q.position, true});
      return;
    }
    case EventKind::FingerMove:
      if (q.source == Source::Mouse) mousePosition_ = q.position;
      if (Finger* f = findFinger(q.source, q.sourceId)) f->position = q.position;
      return;
    case EventKind::FingerUp:
    case EventKind::FingerCancel: {
      if (q.source == Source::Mouse) {
        mousePosition_ = q.position;
        mouseDown_ = false;
      }
      Finger* f = findFinger(q.source, q.sourceId);
      if (!f || f->liftNextFrame || f->cancelNextFrame) return;
      f->position = q.position;
      const bool cancel = q.kind == EventKind::FingerCancel;
      if (f->began) {
        (cancel ? f->cancelNextFrame : f->liftNextFrame) = true;
      } else {
        (cancel ? f->cancelled : f->ended) = true;
      }
      return;
    }
    case EventKind::Key: {
      const auto i = static_cast<std::size_t>(q.code);
      if (q.down && !held_[i]) pressed_[i] = true;
      if (!q.down && held_[i]) released_[i] = true;
      held_[i] = q.down;
      return;
    }
    case EventKind::PadButton: {
      const auto i = static_cast<std::size_t>(q.code);
      if (q.down && !padHeld_[i]) padPressed_[i] = true;
      padHeld_[i] = q.down;
      return;
    }
    case EventKind::PadAxis:
      axes_[static_cast<std::size_t>(q.code)] = std::clamp(q.value, -1.0f, 1.0f);
      return;
    case EventKind::FocusLost:
      focusLost_ = true;
      releaseEverything();
      return;
  }
}

void InputSystem::releaseEverything() {
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    if (held_[i]) released_[i] = true;
    held_[i] = false;
  }
  padHeld_.fill(false);
  axes_.fill(0);
  for (auto& f : fingers_) {
    if (f.ended || f.cancelled) continue;
    if (f.began)
      f.cancelNextFrame = true;
    else
      f.cancelled = true;
  }
  mouseDown_ = false;
}

void InputSystem::beginFrame() {
  // Fingers listed as lifted last frame are gone now.
  std::erase_if(fingers_, [](const Finger& f) { return f.ended || f.cancelled; });
  for (auto& f : fingers_) {
    f.previous = f.position;
    f.began = false;
    if (f.liftNextFrame) f.ended = true;
    if (f.cancelNextFrame) f.cancelled = true;
    f.liftNextFrame = f.cancelNextFrame = false;
  }
  pressed_.fill(false);
  released_.fill(false);
  padPressed_.fill(false);
  focusLost_ = false;

  for (std::size_t i = 0; i < queue_.size(); ++i) apply(queue_[i]);
  queue_.clear();

  touches_.clear();
  for (const auto& f : fingers_) {
    Touch t;
    t.fingerId = f.fingerId;
    t.position = f.position;
    t.deltaPosition = f.began ? Vec2{0, 0} : f.position - f.previous;
    if (f.began)
      t.phase = TouchPhase::Began;
    else if (f.cancelled)
      t.phase = TouchPhase::Cancelled;
    else if (f.ended)
      t.phase = TouchPhase::Ended;
    else
      t.phase = t.deltaPosition != Vec2{0, 0} ? TouchPhase::Moved : TouchPhase::Stationary;
    touches_.push_back(t);
  }
}

}  // namespace hauler
