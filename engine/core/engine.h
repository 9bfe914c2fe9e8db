#pragma once
// The engine context: owns the scene tree, the clocks, the scheduler, the scenes and the
// subsystems, and runs one frame at a time. Everything happens on the calling thread.
//
// Frame order (Engine::frame):
//   1. clocks advance (scaled by the time scale, clamped to the maximum frame time)
//   2. subsystems' beginFrame: input, UI pointer events
//   3. pending start hooks
//   4. fixed steps while the accumulator holds a step (capped): components' fixedUpdate,
//      then subsystems' fixedStep (physics, contacts)
//   5. pending start hooks, then update
//   6. delayed calls, then waiting routines
//   7. pending start hooks, then lateUpdate
//   8. subsystems' afterLateUpdate: tweens, UI
//   9. pending start hooks, then subsystems' render
//  10. destroy queue
//  11. pending scene change
//  12. subsystems' endFrame (settings commit)
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scheduler.h"
#include "engine/core/subsystem.h"
#include "engine/core/time.h"

namespace hauler {

/// Everything of the clocks that decides when the next frame's waits and physics steps fall:
/// a replay starts its attempt from the same state.
struct ClockState {
  double time = 0;
  double unscaledTime = 0;
  double timeScale = 1;
  double fixedAccumulator = 0;
  long frameCount = 0;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  ClockState clockState() const;
  /// Objects and components call this when what a frame pass visits may have changed.
  void structureChanged() { ++structureVersion_; }

  /// Objects whose placement changed (and with it their descendants') since clearMoved: the
  /// physics world looks only at these for moved colliders instead of at every one. When more
  /// moved than the list holds, `movedListFull()` says so and anything may have moved.
  const std::vector<std::weak_ptr<GameObject>>& movedObjects() const { return moved_; }
  bool movedListFull() const { return movedFull_; }
  void clearMoved();
  /// Called by an object whose own placement or parent changes.
  void noteMoved(GameObject& obj);
  void restoreClockState(const ClockState& state);
  Scheduler& scheduler() { return scheduler_; }
  SceneManager& scenes() { return scenes_; }

  /// Runs one frame of `unscaledDt` seconds.
  void frame(double unscaledDt);

  // Scene tree.
  /// Creates an active object at the top of the current scene, or under `parent`. If the
  /// parent is active, components added later run their awake at once.
  GameObject& createObject(std::string name = "GameObject", GameObject* parent = nullptr);
  /// Marks an object (and its subtree) for destruction at the end of the frame.
  void destroy(GameObject& obj);
  void destroy(Component& c);
  /// Keeps a top-level object (or the top of its tree) alive across scene loads.
  void markPersistent(GameObject& obj);
  const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }

  /// First active object with this name, in tree order.
  GameObject* find(std::string_view name) const;
  /// First object with this name, active or not.
  GameObject* findIncludingInactive(std::string_view name) const;
  GameObject* findWithTag(std::string_view tag) const;
  /// Calls fn for every object in tree order (parents first).
  void forEachObject(const std::function<void(GameObject&)>& fn) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    for (auto& r : roots_)
      if (auto* t = r->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }

  // Subsystems.
  template <class T, class... Args>
  T& addSubsystem(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *s;
    subsystems_.push_back({std::type_index(typeid(T)), std::move(s)});
    return ref;
  }
  /// Adds a subsystem made before the ones ahead of it in the frame's order, because its work
  /// had to begin earlier.
  template <class T>
  T& adoptSubsystem(std::unique_ptr<T> s) {
    T& ref = *s;
    subsystems_.push_back({std::type_index(typeid(T)), std::move(s)});
    return ref;
  }
  template <class T>
  T* get() const {
    for (auto& [type, s] : subsystems_)
      if (type == std::type_index(typeid(T))) return static_cast<T*>(s.get());
    for (auto& [type, s] : subsystems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  /// Destroys every object at once (scene unload, shutdown); onDestroy hooks run.
  void destroyAllObjects(bool keepPersistent);

  // Used by GameObject and Component.
  void queueStart(Component& c);
  void runPendingStarts();
  void attachRoot(std::shared_ptr<GameObject> obj);
  std::shared_ptr<GameObject> detachRoot(GameObject& obj);
  int currentSceneHandle() const { return scenes_.activeScene().handle; }
  /// A cleared list for GameObject::refreshActive to collect the objects it switches, one per
  /// nesting level (a hook that shows or hides objects switches again inside the outer call),
  /// kept between calls so that switching objects on and off allocates nothing once warm.
  std::vector<std::weak_ptr<GameObject>>& borrowSwitchList();
  void returnSwitchList();

 private:
  friend class SceneManager;
  void refreshPassLists();
  void flushDestroyQueue();
  void destroyNow(GameObject& obj);
  void runDestroyHooks(GameObject& obj);
  /// Runs a departing component's last hooks and ends its delayed calls and routines.
  void endComponent(Component& c);

  Time time_;
  Scheduler scheduler_{time_};
  SceneManager scenes_{*this};
  std::vector<std::shared_ptr<GameObject>> roots_;
  std::vector<std::pair<std::type_index, std::unique_ptr<Subsystem>>> subsystems_;
  std::vector<std::weak_ptr<Component>> pendingStarts_;
  std::vector<std::weak_ptr<Component>> startBatch_;
  // The components each frame pass visits, in tree order, rebuilt only when the tree, an
  // active state, an enabled flag or a start has changed since the last pass.
  std::vector<Component*> fixedPass_, updatePass_, latePass_;
  std::uint64_t structureVersion_ = 1;
  std::uint64_t passListsVersion_ = 0;
  std::vector<std::weak_ptr<GameObject>> destroyQueue_;
  std::vector<std::weak_ptr<Component>> componentDestroyQueue_;
  double fixedAccumulator_ = 0;
  bool shuttingDown_ = false;
  static constexpr std::size_t kMovedCapacity = 4096;
  std::vector<std::weak_ptr<GameObject>> moved_;
  bool movedFull_ = false;
  std::deque<std::vector<std::weak_ptr<GameObject>>> switchLists_;  // a deque keeps lent lists in place
  std::size_t switchListsLent_ = 0;
};

}  // namespace hauler
