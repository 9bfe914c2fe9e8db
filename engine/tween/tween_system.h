#pragma once
// Code-driven tweens: move, turn, scale and fade scene objects, or drive a float, over a
// time with an easing curve.
//
//   auto& tw = tweens(engine);
//   tw.moveY(arrow, 0.5f, 0.5f).setEase(Ease::Linear).setLoopPingPong();
//   tw.scale(button, Vec3{1}, 0.5f).setFrom(Vec3{0, 0, 1}).setDelay(2.5f).setEase(Ease::Spring);
//   tw.alpha(sign, 0.0f, 0.5f).setOnComplete([&] { sign.setActive(false); });
//
// Every tween advances once per frame after the late-update pass, so it overrides what
// components wrote in update and lateUpdate. Timing:
//   - A tween counts from the moment it is created; it reaches its end `delay + duration`
//     seconds later on its clock (scaled game time, or unscaled time with setIgnoreTimeScale,
//     which keeps it running while the game is paused at time scale 0).
//   - A to-tween reads its start value when its delay is over, so tweens queued one after
//     another with delays start where the previous one ended.
//   - setFrom puts the object at the start value at once, delay or not, and the tween runs
//     from there to the value it was given.
//   - Rotations tween Euler angles, each axis the shortest way round.
// A tween on an object that is destroyed (or whose faded component is) ends silently, with
// no completion call; so does a cancelled one. Hidden objects keep tweening. Tween records
// are pooled: steady-state frames allocate nothing.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/subsystem.h"
#include "engine/core/transform.h"
#include "engine/tween/ease.h"

namespace hauler {

class AlphaTarget;
class Component;
class Engine;
class GameObject;
class TweenSystem;

/// Names one tween. 0 is no tween; the id of a finished tween never names another one.
using TweenId = std::uint64_t;

enum class TweenLoop {
  Once,
  /// Jumps back to the start value and runs again.
  Restart,
  /// Runs to the end value, then back to the start value, and so on.
  PingPong,
};

/// Handle returned when a tween is created; its setters configure the tween and chain.
/// Setters on a tween that has ended do nothing.
class Tween {
 public:
  Tween() = default;

  Tween& setEase(Ease ease);
  /// Seconds to wait, counted from creation, before the tween starts moving.
  Tween& setDelay(float seconds);
  /// Start value for tweens of one number: per-axis moves, fades, values, rotateAround angles.
  Tween& setFrom(float value);
  /// Start value for position, Euler-angle and scale tweens.
  Tween& setFrom(const Vec3& value);
  Tween& setLoopOnce();
  /// Runs `count` times (-1: without end), restarting from the start value each time.
  Tween& setLoopRestart(int count = -1);
  /// Goes to the end and back `count` times (-1: without end); one way takes the duration.
  Tween& setLoopPingPong(int count = -1);
  /// Called once when the tween reaches its end (never for endless loops or cancelled tweens).
  Tween& setOnComplete(std::function<void()> fn);
  Tween& setIgnoreTimeScale(bool ignore = true);

  TweenId id() const { return id_; }
  /// True until the tween has completed, been cancelled or lost its object.
  bool isRunning() const;

 private:
  friend class TweenSystem;
  Tween(TweenSystem* system, TweenId id) : system_(system), id_(id) {}
  TweenSystem* system_ = nullptr;
  TweenId id_ = 0;
};

class TweenSystem : public Subsystem {
 public:
  /// `capacity` tween records are made up front; more are added when needed.
  explicit TweenSystem(Engine& engine, std::size_t capacity = 256);
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  // Position, in world coordinates or relative to the parent.
  Tween move(GameObject& obj, const Vec3& to, float duration);
  Tween moveLocal(GameObject& obj, const Vec3& to, float duration);
  Tween moveX(GameObject& obj, float to, float duration);
  Tween moveY(GameObject& obj, float to, float duration);
  Tween moveZ(GameObject& obj, float to, float duration);
  Tween moveLocalX(GameObject& obj, float to, float duration);
  Tween moveLocalY(GameObject& obj, float to, float duration);
  Tween moveLocalZ(GameObject& obj, float to, float duration);

  /// Turns to world Euler angles (degrees), each axis the shortest way.
  Tween rotate(GameObject& obj, const Vec3& eulerDegrees, float duration);
  /// Turns to local Euler angles (degrees), each axis the shortest way.
  Tween rotateLocal(GameObject& obj, const Vec3& eulerDegrees, float duration);
  /// Turns by `degrees` (any amount, several turns included) about `axis`, given in the
  /// object's own axes or in world axes.
  Tween rotateAround(GameObject& obj, const Vec3& axis, float degrees, float duration, Space space = Space::Self);

  /// Local scale.
  Tween scale(GameObject& obj, const Vec3& to, float duration);

  /// Fades the first component on `obj` that has an alpha; an object without one gets a
  /// warning and a tween that does nothing.
  Tween alpha(GameObject& obj, float to, float duration);
  /// Fades this component, which must have an alpha (a text rather than its object's image).
  Tween alpha(Component& target, float to, float duration);

  /// Drives `onUpdate` from `from` to `to`. Bound to `owner`, it ends when the owner is destroyed.
  Tween value(float from, float to, float duration, std::function<void(float)> onUpdate);
  Tween value(GameObject& owner, float from, float to, float duration, std::function<void(float)> onUpdate);

  /// Ends every tween on `obj` (its own tweens, not its children's) without completion calls.
  void cancel(const GameObject& obj);
  void cancel(TweenId id);
  void cancelAll();
  bool isTweening(const GameObject& obj) const;
  bool isTweening(TweenId id) const;
  /// Tweens that have not ended, delayed ones included.
  std::size_t activeCount() const;

  void afterLateUpdate() override;

 private:
  friend class Tween;
  enum class Kind : std::uint8_t {
    Move,
    MoveLocal,
    MoveAxis,
    MoveLocalAxis,
    Rotate,
    RotateLocal,
    RotateAroundSelf,
    RotateAroundWorld,
    Scale,
    Alpha,
    Value
  };
  enum class State : std::uint8_t { Free, Active, Ended };
  struct Record {
    std::uint32_t generation = 1;
    State state = State::Free;
    Kind kind = Kind::Move;
    int axis = 0;
    bool bound = false;    // has an object; ends when it is destroyed
    bool hasFrom = false;  // start value given by setFrom
    bool started = false;  // delay over, start value known
    bool unscaled = false;
    Ease ease = kDefaultEase;
    TweenLoop loop = TweenLoop::Once;
    int loopCount = -1;
    float duration = 0;
    float delay = 0;
    double createdScaled = 0;
    double createdUnscaled = 0;
    Ref<GameObject> target;
    std::weak_ptr<Component> alphaOwner;
    AlphaTarget* alphaTarget = nullptr;
    Vec3 from{0};
    Vec3 to{0};         // end value used for interpolation (rotations: unwrapped the short way)
    Vec3 requested{0};  // end value as asked for, set exactly at the end
    Vec3 rotationAxis{0, 1, 0};
    Quat baseRotation{1, 0, 0, 0};
    std::function<void()> onComplete;
    std::function<void(float)> onUpdate;
  };

  Tween create(Kind kind, GameObject* obj, const Vec3& to, float duration);
  Tween moveAxis(GameObject& obj, bool local, int axis, float to, float duration);
  Record* find(TweenId id);
  const Record* find(TweenId id) const;
  static TweenId makeId(std::uint32_t slot, std::uint32_t generation);
  void setFrom(Record& r, const Vec3& value, bool scalar);
  void advance(Record& r);
  /// Returns the object the tween works on, or null when it has gone (the tween then ends).
  GameObject* liveTarget(Record& r) const;
  void begin(Record& r, GameObject* obj);
  void apply(Record& r, GameObject* obj, float eased, bool atEnd, bool atStart);
  void complete(Record& r, GameObject* obj, bool endsAtStart);
  void releaseEnded();

  Engine& engine_;
  std::deque<Record> records_;  // a deque, so records stay put while callbacks create tweens
  std::vector<std::uint32_t> active_;
  std::vector<std::uint32_t> free_;
};

/// The engine's tween system; throws std::logic_error when none was added.
TweenSystem& tweens(Engine& engine);
TweenSystem& tweens(const Component& c);

}  // namespace hauler
