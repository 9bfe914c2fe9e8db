#pragma once
// Plays an AnimatorController on one object: holds the parameter values, the current state
// and how far it has played, and a blend from the previous state after each transition.
// Pose components on the same object read it (state, time in state, blend weight) and pose
// their parts; the animator itself moves nothing.
//
// Switching the component off (setEnabled(false)) freezes it where it is; switching it on
// again carries on from there. Time is scaled game time, so a paused game holds every pose.
// At most one transition is taken per frame. Setting or reading a parameter by a name the
// controller does not have does nothing and reads as 0 / false.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"

namespace hauler {

class Animator : public Component {
 public:
  void setController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  void SetBool(std::string_view name, bool value);
  void SetInteger(std::string_view name, int value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetBool(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  /// A trigger that is set and not yet used by a transition.
  bool IsTriggerSet(std::string_view name) const;

  /// Index of the current state in the controller (-1 without a controller).
  int state() const { return state_; }
  std::string_view stateName() const;
  bool isInState(std::string_view name) const { return stateName() == name; }
  /// Seconds spent in the current state.
  float stateTime() const { return stateTime_; }
  /// Plays of the current state's clip so far (0..1 during the first play; stays 0 for
  /// states without a length).
  float normalizedTime() const;
  /// The state blended out since the last transition, or -1.
  int previousState() const { return blend_ < 1 ? previous_ : -1; }
  float previousStateTime() const { return previousTime_; }
  /// Weight of the current state's pose: rises from 0 to 1 over the transition's blend time.
  float blendWeight() const { return blend_; }
  /// Transitions taken since the start (tests and pose components that restart on change).
  long transitionCount() const { return transitions_; }

  void update() override;

 private:
  int value(std::string_view name, AnimParamKind kind) const;
  int* slot(std::string_view name, AnimParamKind kind);
  bool holds(const AnimTransition& t) const;
  bool tryTransitions();
  void enter(const AnimTransition& t);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<int> values_;
  int state_ = -1;
  int previous_ = -1;
  float stateTime_ = 0;
  float previousTime_ = 0;
  float blend_ = 1;
  float blendSeconds_ = 0;
  long transitions_ = 0;
};

class ComponentRegistry;
/// Registers Animator (controllers are set from code).
void registerAnimComponents(ComponentRegistry& registry);

}  // namespace hauler
