#pragma once
// The shared description of an animation state machine: its parameters with their starting
// values, its states and the transitions between them. One controller is shared by every
// Animator that plays it; each Animator keeps its own parameter values and current state.
//
//   auto c = std::make_shared<AnimatorController>();
//   c->addBool("Open");
//   c->addState("Closed");
//   c->addState("Opening", 1.5f);              // a state 1.5 s long (its clip length)
//   c->addTransition("Closed", "Opening", 0.25f).whenBool("Open", true);
//   c->addTransition("Opening", "Open", 0).afterExitTime();   // when the clip has played once
//
// Transitions are tried in the order they were added: first those from the current state,
// then those from any state. A transition fires when all of its conditions hold; triggers it
// names are used up when it fires.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hauler {

enum class AnimParamKind : std::uint8_t { Bool, Int, Trigger };

struct AnimParam {
  std::string name;
  AnimParamKind kind = AnimParamKind::Bool;
  int initial = 0;  ///< bools and triggers: 0 or 1
};

struct AnimState {
  std::string name;
  /// Length of one play of the state's clip in seconds; 0 for a state that only holds a pose.
  float length = 0;
  bool loop = true;
};

enum class AnimTest : std::uint8_t { IsTrue, IsFalse, Equals, NotEquals, Greater, Less, Triggered };

struct AnimCondition {
  int param = -1;  ///< index into the controller's parameters
  AnimTest test = AnimTest::IsTrue;
  int value = 0;
};

/// Index of a state, or kAnyState as the source of a transition.
inline constexpr int kAnyState = -1;

struct AnimTransition {
  int from = kAnyState;
  int to = 0;
  /// Seconds over which the old state's pose blends into the new one.
  float blendSeconds = 0;
  /// Fires only once the source state has played for this share of its length (1 = once).
  float exitTime = -1;  ///< -1: no exit-time condition
  std::vector<AnimCondition> conditions;
};

class AnimatorController {
 public:
  /// Builder returned by addTransition; its conditions refer to parameters already added.
  class TransitionBuilder {
   public:
    TransitionBuilder& whenBool(std::string_view param, bool value);
    TransitionBuilder& whenInt(std::string_view param, AnimTest test, int value);
    TransitionBuilder& whenTrigger(std::string_view param);
    TransitionBuilder& afterExitTime(float share = 1.0f);

   private:
    friend class AnimatorController;
    TransitionBuilder(AnimatorController& c, std::size_t index) : controller_(c), index_(index) {}
    AnimTransition& transition();
    AnimatorController& controller_;
    std::size_t index_;
  };

  int addBool(std::string name, bool initial = false);
  int addInt(std::string name, int initial = 0);
  int addTrigger(std::string name);
  /// The first state added is the entry state.
  int addState(std::string name, float length = 0, bool loop = true);
  /// `from` may be "*" for any state. Throws std::invalid_argument for unknown states.
  TransitionBuilder addTransition(std::string_view from, std::string_view to, float blendSeconds);

  /// Index of a parameter or state by name, or -1.
  int param(std::string_view name) const;
  int state(std::string_view name) const;

  const std::vector<AnimParam>& params() const { return params_; }
  const std::vector<AnimState>& states() const { return states_; }
  const std::vector<AnimTransition>& transitions() const { return transitions_; }

 private:
  int requireParam(std::string_view name, AnimParamKind kind) const;
  std::vector<AnimParam> params_;
  std::vector<AnimState> states_;
  std::vector<AnimTransition> transitions_;
};

}  // namespace hauler
