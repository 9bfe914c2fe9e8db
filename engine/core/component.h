#pragma once
// Base class of every behaviour. A component lives on one scene object; the engine calls
// its hooks (see docs/architecture.md for their order within a frame):
//   awake       once, when its object is first active in the hierarchy (inside the call that shows it)
//   onEnable    each time it becomes active and enabled; onDisable when it stops being so
//   start       once, before its first update and before anything is drawn that frame
//   fixedUpdate each physics step; update each frame; lateUpdate after every update
//   onDestroy   when it or its object is destroyed, or its scene is unloaded (only if awake ran)
// Contact hooks are called by the physics layer after each step.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/routine.h"

namespace hauler {

class Engine;
class GameObject;
class Transform;
class Time;
class Collider;
struct Collision;

class Component : public std::enable_shared_from_this<Component> {
 public:
  // Per-frame hooks, as bits of frameHooks().
  static constexpr std::uint8_t kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kAllFrameHooks = 7;
  /// The per-frame hooks type T overrides (found at compile time: a hook T does not override
  /// names Component's own).
  template <class T>
  static constexpr std::uint8_t frameHooksOf() {
    using Hook = void (Component::*)();
    return (std::is_same_v<decltype(&T::fixedUpdate), Hook> ? 0 : kFixedUpdateHook) |
           (std::is_same_v<decltype(&T::update), Hook> ? 0 : kUpdateHook) |
           (std::is_same_v<decltype(&T::lateUpdate), Hook> ? 0 : kLateUpdateHook);
  }
  std::uint8_t frameHooks() const { return frameHooks_; }
  void setFrameHooks(std::uint8_t hooks) { frameHooks_ = hooks; }

  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  /// The object this component is attached to; null once that object has been destroyed
  /// (a component kept alive by a retained instance outlives its object).
  GameObject* gameObject() const { return object_; }
  Transform& transform() const;
  Engine& engine() const { return *engine_; }
  const Time& time() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool isDestroyed() const { return destroyed_; }
  bool hasStarted() const { return started_; }
  bool hasAwoken() const { return awoken_; }

  /// Class name as registered for scene data, or the C++ type name.
  std::string typeName() const;

  // Delayed calls, named so that they can be cancelled by name.
  void invoke(std::string name, float delay, std::function<void()> fn);
  void cancelInvoke(std::string_view name);
  void cancelInvoke();
  bool isInvoking(std::string_view name) const;

  // Waiting routines.
  long startRoutine(Routine routine);
  void stopRoutine(long id);
  void stopAllRoutines();

  // Hooks; public so that the engine's layers (physics, UI) can dispatch to them.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*collision*/) {}
  virtual void onCollisionExit(const Collision& /*collision*/) {}

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* object_ = nullptr;
  Engine* engine_ = nullptr;
  // Which of the per-frame hooks this type overrides; passes skip the others. Unknown types
  // (set through the base class) count as overriding all three.
  std::uint8_t frameHooks_ = kAllFrameHooks;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
  bool destroyed_ = false;      // marked for destruction
  bool destroyHookRan_ = false;
};

}  // namespace hauler
