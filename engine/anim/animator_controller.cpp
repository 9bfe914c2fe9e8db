/*
 * Collects the parameters, states and transitions of an animation state machine and turns names
 * into indices while it is being built. Parameters and states must be added before the transitions
 * and conditions that name them, because an unknown name throws at once. Entries are only
 * appended, so an index once handed out stays valid.
 */
#include "engine/anim/animator_controller.h"

#include <stdexcept>

namespace hauler {

// Looked up by index each time, since adding another transition can move the vector's storage and
// would leave a stored reference dangling. The controller itself must outlive the builder.
AnimTransition& AnimatorController::TransitionBuilder::transition() { return controller_.transitions_[index_]; }

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::whenBool(std::string_view param,
                                                                                       bool value) {
  const int p = controller_.requireParam(param, AnimParamKind::Bool);
  // The wanted value is expressed by the choice of test, so the condition's own value goes unused.
  transition().conditions.push_back({p, value ? AnimTest::IsTrue : AnimTest::IsFalse, 0});
  return *this;
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::whenInt(std::string_view param,
                                                                                      AnimTest test, int value) {
  const int p = controller_.requireParam(param, AnimParamKind::Int);
  transition().conditions.push_back({p, test, value});
  return *this;
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::whenTrigger(std::string_view param) {
  const int p = controller_.requireParam(param, AnimParamKind::Trigger);
  transition().conditions.push_back({p, AnimTest::Triggered, 0});
  return *this;
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::afterExitTime(float share) {
  // A second call replaces the first share, and a negative share removes the exit condition.
  transition().exitTime = share;
  return *this;
}

// The result is the parameter's index. Add all parameters before handing the controller to an
// Animator: it copies the initial values once, in setController(), and a later parameter would
// have no value there.
int AnimatorController::addBool(std::string name, bool initial) {
  params_.push_back({std::move(name), AnimParamKind::Bool, initial ? 1 : 0});
  return static_cast<int>(params_.size()) - 1;
}

int AnimatorController::addInt(std::string name, int initial) {
  params_.push_back({std::move(name), AnimParamKind::Int, initial});
  return static_cast<int>(params_.size()) - 1;
}

int AnimatorController::addTrigger(std::string name) {
  params_.push_back({std::move(name), AnimParamKind::Trigger, 0});
  return static_cast<int>(params_.size()) - 1;
}

int AnimatorController::addState(std::string name, float length, bool loop) {
  states_.push_back({std::move(name), length, loop});
  return static_cast<int>(states_.size()) - 1;
}

AnimatorController::TransitionBuilder AnimatorController::addTransition(std::string_view from, std::string_view to,
                                                                        float blendSeconds) {
  const int f = from == "*" ? kAnyState : state(from);
  const int t = state(to);
  // kAnyState is -1, the same number state() returns for an unknown name, so the text of `from`
  // has to be checked again to tell "*" from a misspelt state.
  if ((f < 0 && from != "*") || t < 0)
    throw std::invalid_argument("animation transition from '" + std::string(from) + "' to '" + std::string(to) +
                                "': no such state");
  // A negative blend time becomes 0, an immediate switch. The -1 means no exit-time condition
  // until the builder sets one.
  transitions_.push_back({f, t, blendSeconds < 0 ? 0 : blendSeconds, -1, {}});
  return TransitionBuilder(*this, transitions_.size() - 1);
}

// Names are compared exactly, and if two parameters share a name the first one added is found.
int AnimatorController::param(std::string_view name) const {
  for (std::size_t i = 0; i < params_.size(); ++i)
    if (params_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::state(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

// A wrong kind is refused as firmly as a missing name, so a condition cannot test a trigger as if
// it were an int.
int AnimatorController::requireParam(std::string_view name, AnimParamKind kind) const {
  const int p = param(name);
  if (p < 0 || params_[static_cast<std::size_t>(p)].kind != kind)
    throw std::invalid_argument("animation condition on '" + std::string(name) + "': no parameter of that kind");
  return p;
}

}  // namespace hauler
