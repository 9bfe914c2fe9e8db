/*
 * Turns queued input events into per-frame state: a touch list, key and button edges, axes and
 * wheel. Inject calls only queue; beginFrame() clears last frame's edges, applies the queue
 * through apply() and then builds the touch list from the tracked fingers. A finger's began, ended
 * and cancelled flags carry its phase from one frame to the next.
 */
#include "engine/input/input_system.h"

#include "engine/input/window_input_feed.h"

#include <algorithm>
#include <cmath>

namespace hauler {

InputSystem::InputSystem() : pads_(std::make_unique<Pads>()) {
  queue_.reserve(64);
  applied_.reserve(64);
  fingers_.reserve(10);
  touches_.reserve(10);
}

// Defaulted here, not in the header, because unique_ptr needs the complete Pads type to delete it.
InputSystem::~InputSystem() = default;

int InputSystem::gamepadCount() const { return static_cast<int>(pads_->open.size()); }

void InputSystem::injectPointerDown(Vec2 p) { push({EventKind::FingerDown, Source::Mouse, 0, p}); }
void InputSystem::injectPointerMove(Vec2 p) { push({EventKind::FingerMove, Source::Mouse, 0, p}); }
void InputSystem::injectPointerUp(Vec2 p) { push({EventKind::FingerUp, Source::Mouse, 0, p}); }

// Moved and Stationary keep the default move event. The Injected source keeps these ids apart from
// a mouse or screen finger with the same number.
void InputSystem::injectTouch(int fingerId, Vec2 p, TouchPhase phase) {
  EventKind kind = EventKind::FingerMove;
  if (phase == TouchPhase::Began) kind = EventKind::FingerDown;
  if (phase == TouchPhase::Ended) kind = EventKind::FingerUp;
  if (phase == TouchPhase::Cancelled) kind = EventKind::FingerCancel;
  push({kind, Source::Injected, fingerId, p});
}

void InputSystem::injectKey(Key k, bool down) {
  Event q{EventKind::Key};
  q.code = static_cast<int>(k);
  q.down = down;
  push(q);
}

void InputSystem::injectGamepadButton(GamepadButton b, bool down) {
  Event q{EventKind::PadButton};
  q.code = static_cast<int>(b);
  q.down = down;
  push(q);
}

void InputSystem::injectGamepadAxis(GamepadAxis a, float value) {
  Event q{EventKind::PadAxis};
  q.code = static_cast<int>(a);
  q.value = value;
  push(q);
}

void InputSystem::injectWheel(Vec2 notches) { push({EventKind::Wheel, Source::Mouse, 0, notches}); }

// Finished fingers are skipped, so a new down with the same id in the same frame gets its own
// entry.
InputSystem::Finger* InputSystem::findFinger(Source s, std::int64_t id) {
  for (auto& f : fingers_)
    if (f.source == s && f.sourceId == id && !f.ended && !f.cancelled) return &f;
  return nullptr;
}

// With ids 0 and 2 listed this returns 1. A lifted finger holds its id until beginFrame removes
// it.
int InputSystem::lowestFreeFingerId() const {
  for (int id = 0;; ++id) {
    bool used = false;
    for (auto& f : fingers_) used = used || f.fingerId == id;
    if (!used) return id;
  }
}

void InputSystem::apply(const Event& q) {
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
      // A move without a matching finger is ignored here, so a mouse with no button down only
      // updates mousePosition_.
      if (Finger* f = findFinger(q.source, q.sourceId)) f->position = q.position;
      return;
    case EventKind::FingerUp:
    case EventKind::FingerCancel: {
      if (q.source == Source::Mouse) {
        mousePosition_ = q.position;
        mouseDown_ = false;
      }
      Finger* f = findFinger(q.source, q.sourceId);
      // Once a lift or cancel is pending, later ones for that finger are ignored.
      if (!f || f->liftNextFrame || f->cancelNextFrame) return;
      f->position = q.position;
      const bool cancel = q.kind == EventKind::FingerCancel;
      // A finger that went down in this same queue must first be listed as Began, so its end is
      // put off until the next beginFrame.
      if (f->began) {
        (cancel ? f->cancelNextFrame : f->liftNextFrame) = true;
      } else {
        (cancel ? f->cancelled : f->ended) = true;
      }
      return;
    }
    case EventKind::Key: {
      const auto i = static_cast<std::size_t>(q.code);
      // Edges need a change of state, so repeated downs give no new press. Down and up within one
      // frame set both edges and leave the key not held.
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
      releaseEverything();
      return;
    case EventKind::Wheel:
      // Adds up, so several wheel events in one frame are not lost.
      wheel_ += q.position;
      return;
  }
}

// Lets go of all input when focus is lost. Held keys report a release edge, pad buttons and axes
// just reset, and live fingers are cancelled, a frame later if they have only just begun.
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
    // Taken before the queue is applied, so the delta covers all of this frame's moves.
    f.previous = f.position;
    f.began = false;
    if (f.liftNextFrame) f.ended = true;
    if (f.cancelNextFrame) f.cancelled = true;
    f.liftNextFrame = f.cancelNextFrame = false;
  }
  pressed_.fill(false);
  released_.fill(false);
  padPressed_.fill(false);
  wheel_ = {0, 0};

  // The swap keeps this frame's events readable through eventsThisFrame() and reuses the older
  // buffer for the next queue.
  applied_.swap(queue_);
  queue_.clear();
  for (const Event& e : applied_) apply(e);

  touches_.clear();
  for (const auto& f : fingers_) {
    Touch t;
    t.fingerId = f.fingerId;
    t.position = f.position;
    // A finger down at (10,10) and moved to (14,10) in one frame is listed at (14,10) with no
    // delta; the next frame measures from (14,10).
    t.deltaPosition = f.began ? Vec2{0, 0} : f.position - f.previous;
    // Began is tested first because a finger that is new this frame must show that phase before
    // any other.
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
