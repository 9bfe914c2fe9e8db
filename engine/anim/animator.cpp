/*
 * Runs a state machine described by a shared, read-only controller. Callers write parameter
 * values, and update() advances the clocks, then looks for a transition whose conditions hold and
 * enters its target state. Values are plain ints in a list parallel to the controller's
 * parameters, so an index found by name in the controller also serves here. Until a controller
 * with at least one state is set, update() does nothing.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/time.h"

namespace hauler {

// Starts over with the new controller: old values are dropped, the initial ones copied in and
// state 0 entered without a blend. The transition count carries on.
void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  values_.clear();
  state_ = -1;
  previous_ = -1;
  stateTime_ = previousTime_ = 0;
  blend_ = 1;
  if (!controller_) return;
  for (const AnimParam& p : controller_->params()) values_.push_back(p.initial);
  if (!controller_->states().empty()) state_ = 0;
}

// Gives a writable value, or null if the name is unknown or belongs to a parameter of another
// kind, so SetBool on an int parameter changes nothing. The pointer refers into values_ and must
// not be kept across setController().
int* Animator::slot(std::string_view name, AnimParamKind kind) {
  if (!controller_) return nullptr;
  const int i = controller_->param(name);
  if (i < 0 || controller_->params()[static_cast<std::size_t>(i)].kind != kind) return nullptr;
  return &values_[static_cast<std::size_t>(i)];
}

int Animator::value(std::string_view name, AnimParamKind kind) const {
  if (!controller_) return 0;
  const int i = controller_->param(name);
  if (i < 0 || controller_->params()[static_cast<std::size_t>(i)].kind != kind) return 0;
  return values_[static_cast<std::size_t>(i)];
}

void Animator::SetBool(std::string_view name, bool v) {
  if (int* s = slot(name, AnimParamKind::Bool)) *s = v ? 1 : 0;
}
void Animator::SetInteger(std::string_view name, int v) {
  if (int* s = slot(name, AnimParamKind::Int)) *s = v;
}
// The trigger stays set until a transition that tests it fires or ResetTrigger clears it; setting
// it twice before then counts once.
void Animator::SetTrigger(std::string_view name) {
  if (int* s = slot(name, AnimParamKind::Trigger)) *s = 1;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int* s = slot(name, AnimParamKind::Trigger)) *s = 0;
}
bool Animator::GetBool(std::string_view name) const { return value(name, AnimParamKind::Bool) != 0; }
int Animator::GetInteger(std::string_view name) const { return value(name, AnimParamKind::Int); }
bool Animator::IsTriggerSet(std::string_view name) const { return value(name, AnimParamKind::Trigger) != 0; }

std::string_view Animator::stateName() const {
  if (!controller_ || state_ < 0) return {};
  return controller_->states()[static_cast<std::size_t>(state_)].name;
}

float Animator::normalizedTime() const {
  if (!controller_ || state_ < 0) return 0;
  const float length = controller_->states()[static_cast<std::size_t>(state_)].length;
  // Not wrapped for looping states: 3 s into a 1.5 s clip gives 2, so an exit time of 1 stays met
  // after the first play. A state without a length stays at 0 and never meets an exit time of 1.
  return length > 0 ? stateTime_ / length : 0;
}

bool Animator::holds(const AnimTransition& t) const {
  // A little slack: at 60 frames a second the summed frame times of a 1 s clip can fall a
  // hair short of 1.
  if (t.exitTime >= 0 && normalizedTime() < t.exitTime - 1e-4f) return false;
  // All conditions must hold, and an empty list holds at once.
  for (const AnimCondition& c : t.conditions) {
    const int v = values_[static_cast<std::size_t>(c.param)];
    bool ok = false;
    switch (c.test) {
      case AnimTest::IsTrue:
      case AnimTest::Triggered:
        ok = v != 0;
        break;
      case AnimTest::IsFalse:
        ok = v == 0;
        break;
      case AnimTest::Equals:
        ok = v == c.value;
        break;
      case AnimTest::NotEquals:
        ok = v != c.value;
        break;
      case AnimTest::Greater:
        ok = v > c.value;
        break;
      case AnimTest::Less:
        ok = v < c.value;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::enter(const AnimTransition& t) {
  // Triggers are used up only here, by the transition that won; one that was merely tested leaves
  // them set.
  for (const AnimCondition& c : t.conditions)
    if (c.test == AnimTest::Triggered) values_[static_cast<std::size_t>(c.param)] = 0;
  // The old state and its time are saved before they are overwritten, since the blend still needs
  // them. If a blend was already running, the state it was fading out is forgotten.
  previous_ = state_;
  previousTime_ = stateTime_;
  state_ = t.to;
  stateTime_ = 0;
  blendSeconds_ = t.blendSeconds;
  blend_ = t.blendSeconds > 0 ? 0 : 1;
  ++transitions_;
}

bool Animator::tryTransitions() {
  const auto& all = controller_->transitions();
  // Transitions from the current state come before those from any state; an any-state
  // transition never re-enters the state it would leave.
  for (const AnimTransition& t : all)
    if (t.from == state_ && holds(t)) {
      enter(t);
      return true;
    }
  for (const AnimTransition& t : all)
    if (t.from == kAnyState && t.to != state_ && holds(t)) {
      enter(t);
      return true;
    }
  return false;
}

void Animator::update() {
  if (!controller_ || state_ < 0) return;
  const float dt = time().deltaTime();
  stateTime_ += dt;
  if (blend_ < 1) {
    previousTime_ += dt;
    // With a blend of 0.25 s and frames of 0.05 s the weight grows by 0.2 a frame and is full
    // after five.
    blend_ = blendSeconds_ > 0 ? std::min(1.0f, blend_ + dt / blendSeconds_) : 1.0f;
  }
  // Comes after the clocks have moved, so exit times see this frame's time, while a state entered
  // now stays at time 0 and its starting weight until the next update.
  tryTransitions();
}

void registerAnimComponents(ComponentRegistry& registry) { registry.add<Animator>("Animator"); }

}  // namespace hauler
