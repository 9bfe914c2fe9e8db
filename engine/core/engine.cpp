/*
 * Runs the game's frame loop and the lifecycle of its object tree. createObject links objects into
 * a tree held by shared pointers, and hooks that come due later wait in queues of weak pointers,
 * so an entry whose target is gone is skipped. Tree edits and state changes bump a version number,
 * and the pass lists are rebuilt from the tree when that number differs from the one they were
 * built at. destroy() only marks and queues; frame() removes the marked objects near its end,
 * after the passes that walk raw component pointers.
 */
#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/log.h"

namespace hauler {

Engine::Engine() {
  pendingStarts_.reserve(256);
  startBatch_.reserve(256);
  fixedPass_.reserve(256);
  updatePass_.reserve(1024);
  latePass_.reserve(256);
  // Reserved to its full cap, so noteMoved never reallocates this list.
  moved_.reserve(kMovedCapacity);
}

Engine::~Engine() {
  shuttingDown_ = true;
  // Objects go while the subsystems still exist, so onDestroy hooks can still reach them through
  // get().
  destroyAllObjects(false);
  // Subsystems go last-added first: later layers may depend on earlier ones.
  while (!subsystems_.empty()) subsystems_.pop_back();
}

GameObject& Engine::createObject(std::string name, GameObject* parent) {
  structureChanged();
  auto obj = std::make_shared<GameObject>(*this, std::move(name));
  GameObject& ref = *obj;
  if (parent) {
    obj->parent_ = parent;
    parent->children_.push_back(obj);
    obj->refreshActive(parent->activeInHierarchy());
  } else {
    obj->sceneHandle_ = currentSceneHandle();
    attachRoot(std::move(obj));
    // obj is empty after the move, so the reference taken earlier is used. The state is settled
    // only once the object is in the tree.
    ref.refreshActive(true);
  }
  return ref;
}

void Engine::attachRoot(std::shared_ptr<GameObject> obj) {
  structureChanged();
  roots_.push_back(std::move(obj));
}

// Returns the tree's ownership to the caller, copied before the erase so that the object outlives
// it. An object that is not a root gives null and leaves the version untouched.
std::shared_ptr<GameObject> Engine::detachRoot(GameObject& obj) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == &obj; });
  if (it == roots_.end()) return nullptr;
  auto keep = *it;
  roots_.erase(it);
  structureChanged();
  return keep;
}

// Only the top object's handle counts, since sceneHandle() reads it from there; marking a child
// therefore keeps its whole tree.
void Engine::markPersistent(GameObject& obj) { obj.root().sceneHandle_ = kPersistentScene; }

void Engine::destroy(GameObject& obj) {
  if (obj.destroyed_) return;
  structureChanged();
  auto mark = [&](auto&& self, GameObject& o) -> void {
    // Marking every component in the subtree now makes refreshPassLists leave them out from its
    // next rebuild, although the objects stay linked until the flush.
    for (auto& c : o.components_) c->destroyed_ = true;
    for (auto& ch : o.children_) self(self, *ch);
  };
  mark(mark, obj);
  obj.destroyed_ = true;
  destroyQueue_.push_back(obj.weak_from_this());
}

void Engine::destroy(Component& c) {
  if (c.destroyed_) return;
  structureChanged();
  c.destroyed_ = true;
  componentDestroyQueue_.push_back(c.weak_from_this());
}

void Engine::endComponent(Component& c) {
  structureChanged();
  c.destroyed_ = true;
  // Each flag changes before its hook runs, so a hook that leads back here cannot run the same
  // hook twice. onDisable comes before onDestroy, and a component that never awoke gets no
  // onDestroy.
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.onDisable();
  }
  if (c.awoken_ && !c.destroyHookRan_) {
    c.destroyHookRan_ = true;
    c.onDestroy();
  }
  scheduler_.cancelAllInvokes(c);
  scheduler_.stopRoutines(c);
}

void Engine::runDestroyHooks(GameObject& obj) {
  // Indexed loop, because a hook may add components and so reallocate the vector.
  for (std::size_t i = 0; i < obj.components_.size(); ++i) {
    auto c = obj.components_[i];  // keeps it alive through its hooks
    endComponent(*c);
  }
  obj.activeInHierarchy_ = false;
  obj.destroyed_ = true;
  for (std::size_t i = 0; i < obj.children_.size(); ++i) runDestroyHooks(*obj.children_[i]);
}

void Engine::destroyNow(GameObject& obj) {
  structureChanged();
  auto keep = obj.shared_from_this();
  runDestroyHooks(obj);
  if (obj.parent_) {
    // Must run while parent_ still links upwards: with 3 move watchers in this subtree, every
    // ancestor's count drops by 3.
    obj.countInAncestors(-obj.moveWatchersInTree_);
    auto& sib = obj.parent_->children_;
    std::erase_if(sib, [&](auto& p) { return p.get() == &obj; });
    obj.parent_ = nullptr;
    obj.transform_.forgetWorld();
  } else {
    detachRoot(obj);
  }
  // Components kept alive elsewhere (retained instances) no longer have an object.
  auto detach = [](auto&& self, GameObject& o) -> void {
    for (auto& c : o.components_) c->object_ = nullptr;
    for (auto& ch : o.children_) self(self, *ch);
  };
  detach(detach, obj);
}

void Engine::destroyAllObjects(bool keepPersistent) {
  // Collected first, because destroyNow erases from roots_ and would upset a loop over it.
  std::vector<std::shared_ptr<GameObject>> doomed;
  for (auto& r : roots_)
    if (!keepPersistent || r->sceneHandle_ != kPersistentScene) doomed.push_back(r);
  for (auto& r : doomed) destroyNow(*r);
}

void Engine::flushDestroyQueue() {
  // Repeats until both queues are empty, since a hook may destroy more. Each round works on a
  // moved-out list, so new entries never disturb the one being walked. If a parent and then its
  // child were queued, the child's weak pointer has normally expired by its turn.
  while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
    auto comps = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& w : comps) {
      auto c = w.lock();
      if (!c) continue;
      endComponent(*c);
      if (GameObject* o = c->object_) std::erase_if(o->components_, [&](auto& p) { return p.get() == c.get(); });
      c->object_ = nullptr;
    }
    auto objs = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& w : objs)
      if (auto o = w.lock()) destroyNow(*o);
  }
}

void Engine::queueStart(Component& c) {
  if (c.startQueued_ || c.started_) return;
  c.startQueued_ = true;
  pendingStarts_.push_back(c.weak_from_this());
}

void Engine::runPendingStarts() {
  // Starts may show objects whose components then want their start in this same pass.
  while (!pendingStarts_.empty()) {
    // Swapping lets start() queue others while this batch is walked; they run in the next round.
    // Both vectors keep their capacity.
    startBatch_.swap(pendingStarts_);
    for (auto& w : startBatch_) {
      auto c = w.lock();
      if (!c) continue;
      c->startQueued_ = false;
      if (c->started_ || !c->isActiveAndEnabled()) continue;  // queued again when shown
      c->started_ = true;
      // The pass lists hold only started components, so this one joins them at the next refresh.
      structureChanged();
      c->start();
    }
    startBatch_.clear();
  }
}

void Engine::refreshPassLists() {
  // The versions begin at 1 and 0, so the first call always builds the lists.
  if (passListsVersion_ == structureVersion_) return;
  passListsVersion_ = structureVersion_;
  fixedPass_.clear();
  updatePass_.clear();
  latePass_.clear();
  auto walk = [&](auto&& self, const GameObject& o) -> void {
    // An inactive object ends the walk for its whole subtree, as nothing below it can be active.
    if (!o.activeInHierarchy_) return;
    for (auto& c : o.components_) {
      if (!c->enabled_ || !c->started_ || c->destroyed_) continue;
      if (c->frameHooks_ & Component::kFixedUpdateHook) fixedPass_.push_back(c.get());
      if (c->frameHooks_ & Component::kUpdateHook) updatePass_.push_back(c.get());
      if (c->frameHooks_ & Component::kLateUpdateHook) latePass_.push_back(c.get());
    }
    for (auto& ch : o.children_) self(self, *ch);
  };
  for (auto& r : roots_) walk(walk, *r);
}

void Engine::noteMoved(GameObject& obj) {
  // One entry per object however often it moves. The 4097th distinct object sets movedFull_
  // instead, and nothing more is recorded until clearMoved.
  if (obj.moveNoted_ || movedFull_) return;
  std::weak_ptr<GameObject> self = obj.weak_from_this();
  // Not yet owned by the tree (still being made): nothing can have seen its old placement,
  // but list-full is the safe answer all the same.
  if (moved_.size() == kMovedCapacity || self.expired()) {
    movedFull_ = true;
    return;
  }
  obj.moveNoted_ = true;
  moved_.push_back(std::move(self));
}

// Lists are lent as a stack: the outer call gets index 0, a nested one index 1. They must come
// back in reverse order, since returning clears whichever was lent last.
std::vector<std::weak_ptr<GameObject>>& Engine::borrowSwitchList() {
  if (switchListsLent_ == switchLists_.size()) switchLists_.emplace_back();
  return switchLists_[switchListsLent_++];
}

void Engine::returnSwitchList() { switchLists_[--switchListsLent_].clear(); }

void Engine::clearMoved() {
  for (auto& w : moved_)
    if (auto o = w.lock()) o->moveNoted_ = false;
  moved_.clear();
  movedFull_ = false;
}

ClockState Engine::clockState() const {
  // Filled by position, so the order must match the fields of ClockState.
  return {time_.time_, time_.unscaledTime_, time_.timeScale_, fixedAccumulator_, time_.frameCount_};
}

void Engine::restoreClockState(const ClockState& state) {
  time_.time_ = state.time;
  time_.unscaledTime_ = state.unscaledTime;
  time_.timeScale_ = state.timeScale;
  time_.frameCount_ = state.frameCount;
  fixedAccumulator_ = state.fixedAccumulator;
}

void Engine::frame(double unscaledDt) {
  time_.beginFrame(unscaledDt);
  for (auto& [t, s] : subsystems_) s->beginFrame();

  runPendingStarts();
  fixedAccumulator_ += time_.delta_;
  int steps = 0;
  // With a step of 0.02 and a delta of 0.05, two steps run and 0.01 carries over to the next
  // frame. The small tolerance lets a sum that rounding left just under a full step still count.
  while (fixedAccumulator_ >= time_.fixedDeltaTime_ - 1e-9) {
    if (steps == time_.maxSteps_) {
      fixedAccumulator_ = 0;  // drop the backlog rather than spiral
      break;
    }
    fixedAccumulator_ -= time_.fixedDeltaTime_;
    ++steps;
    time_.inFixedStep_ = true;
    refreshPassLists();
    // Checked again per component, because an earlier hook in this pass may have disabled or
    // destroyed it after the list was built.
    for (Component* c : fixedPass_)
      if (c->isActiveAndEnabled()) c->fixedUpdate();
    for (auto& [t, s] : subsystems_) s->fixedStep(static_cast<float>(time_.fixedDeltaTime_));
    time_.inFixedStep_ = false;
    runPendingStarts();
  }

  runPendingStarts();
  refreshPassLists();
  for (Component* c : updatePass_)
    if (c->isActiveAndEnabled()) c->update();

  scheduler_.processDelayedCalls();
  scheduler_.processRoutines();

  runPendingStarts();
  refreshPassLists();
  for (Component* c : latePass_)
    if (c->isActiveAndEnabled()) c->lateUpdate();

  for (auto& [t, s] : subsystems_) s->afterLateUpdate();
  // Components shown by afterLateUpdate get their start before anything is rendered.
  runPendingStarts();
  for (auto& [t, s] : subsystems_) s->render();

  flushDestroyQueue();
  scenes_.applyPendingLoad();
  for (auto& [t, s] : subsystems_) s->endFrame();
}

GameObject* Engine::find(std::string_view name) const {
  GameObject* found = nullptr;
  auto walk = [&](auto&& self, GameObject& o) -> bool {
    if (!o.activeInHierarchy_) return false;
    if (o.name_ == name) {
      found = &o;
      return true;
    }
    for (auto& ch : o.children_)
      if (self(self, *ch)) return true;
    return false;
  };
  for (auto& r : roots_)
    if (walk(walk, *r)) break;
  return found;
}

GameObject* Engine::findIncludingInactive(std::string_view name) const {
  // Searches each root's whole tree before the next root, so a deep match under the first root
  // wins over a later root of the same name.
  for (auto& r : roots_) {
    if (r->name_ == name && !r->destroyed_) return r.get();
    if (auto* d = r->findDescendant(name)) return d;
  }
  return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  // forEachObject cannot stop early, so the test on found keeps the first match while the walk
  // runs on to the end.
  forEachObject([&](GameObject& o) {
    if (!found && o.activeInHierarchy() && o.compareTag(tag)) found = &o;
  });
  return found;
}

void Engine::forEachObject(const std::function<void(GameObject&)>& fn) const {
  auto walk = [&](auto&& self, GameObject& o) -> void {
    fn(o);
    // Indexed loops let fn append children or roots; those added behind the current position are
    // visited too.
    for (std::size_t i = 0; i < o.children_.size(); ++i) self(self, *o.children_[i]);
  };
  for (std::size_t i = 0; i < roots_.size(); ++i) walk(walk, *roots_[i]);
}

}  // namespace hauler
