#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace hauler {

GameObject::GameObject(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
  // First settle the state of the whole subtree, then run the hooks parents-first, so that
  // a component's awake or onEnable already sees its children's final state.
  struct Lease {
    Engine& engine;
    std::vector<std::weak_ptr<GameObject>>& list;
    explicit Lease(Engine& e) : engine(e), list(e.borrowSwitchList()) {}
    ~Lease() { engine.returnSwitchList(); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
  } changed(engine_);
  auto settle = [&](auto&& self, GameObject& o, bool pa) -> void {
    const bool now = pa && o.activeSelf_ && !o.destroyed_;
    if (now == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = now;
    // Only components with a frame hook are in the frame passes' lists; a lamp or a prop
    // switched on or off leaves them as they are.
    if (std::any_of(o.components_.begin(), o.components_.end(), [](const auto& c) { return c->frameHooks() != 0; }))
      o.engine_.structureChanged();
    changed.list.push_back(o.weak_from_this());
    for (auto& ch : o.children_) self(self, *ch, now);
  };
  settle(settle, *this, parentActive);

  // A hook that switches objects again borrows a list of its own, so this one stays as it is.
  for (const auto& weak : changed.list) {
    auto o = weak.lock();
    if (!o) continue;
    // Index loop: a hook may add components to this object.
    for (std::size_t k = 0; k < o->components_.size(); ++k) {
      auto c = o->components_[k];
      if (o->activeInHierarchy_)
        o->activateComponent(*c);
      else
        o->deactivateComponent(*c);
    }
  }
}

void GameObject::activateComponent(Component& c) {
  if (c.destroyed_ || !activeInHierarchy_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.awake();
  }
  if (c.enabled_ && activeInHierarchy_ && !c.enabledCalled_ && !c.destroyed_) {
    c.enabledCalled_ = true;
    c.onEnable();
    if (!c.started_) engine_.queueStart(c);
  }
}

void GameObject::deactivateComponent(Component& c) {
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.onDisable();
  }
  // Routines belong to active objects; delayed calls carry on.
  engine_.scheduler().stopRoutines(c);
}

Component& GameObject::attach(std::shared_ptr<Component> c) {
  c->object_ = this;
  c->engine_ = &engine_;
  Component& ref = *c;
  components_.push_back(std::move(c));
  engine_.structureChanged();
  if (activeInHierarchy_) activateComponent(ref);
  return ref;
}

void GameObject::countMoveWatchers(int change) {
  moveWatchers_ += change;
  moveWatchersInTree_ += change;
  countInAncestors(change);
}

void GameObject::countInAncestors(int change) const {
  for (GameObject* p = parent_; p; p = p->parent_) p->moveWatchersInTree_ += change;
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPlacement) {
  if (newParent == parent_) return;
  if (newParent && (newParent == this || newParent->isChildOf(*this))) {
    logError("cannot make '", name_, "' a child of its own descendant '", newParent->name_, "'");
    return;
  }
  const Vec3 worldPos = transform_.position();
  const Quat worldRot = transform_.rotation();
  const Vec3 worldScale = transform_.lossyScale();
  const std::uint64_t oldWorldStamp = transform_.worldStamp();
  const int scene = sceneHandle();

  engine_.structureChanged();
  engine_.noteMoved(*this);
  std::shared_ptr<GameObject> self;
  countInAncestors(-moveWatchersInTree_);
  if (parent_) {
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [&](auto& p) { return p.get() == this; });
    self = *it;
    sib.erase(it);
  } else {
    self = engine_.detachRoot(*this);
  }
  parent_ = newParent;
  countInAncestors(moveWatchersInTree_);
  if (newParent) {
    newParent->children_.push_back(self);
  } else {
    sceneHandle_ = scene;
    engine_.attachRoot(self);
  }
  if (keepWorldPlacement) {
    // The local values setPosition, setRotation and setLocalScale would give; each reads
    // only the new parent's world values, so they are set together and noted once below.
    const Transform* p = transform_.parent();
    transform_.localPosition_ = p ? p->inverseTransformPoint(worldPos) : worldPos;
    transform_.localRotation_ = glm::normalize(p ? glm::inverse(p->worldRotation()) * worldRot : worldRot);
    const Vec3 ps = p ? p->lossyScale() : Vec3(1);
    transform_.localScale_ =
        Vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
             ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
  }
  // A world stamp sums the stamps up the chain, so under a parent whose sum is smaller it
  // could fall back to a value the physics layer has seen before and the move would go
  // unnoticed: the object's own stamp is lifted so that it still grows.
  const Transform* above = transform_.parent();
  const std::uint64_t aboveStamp = above ? above->worldStamp() : 0;
  if (aboveStamp + transform_.stamp_ < oldWorldStamp) transform_.stamp_ = oldWorldStamp - aboveStamp;
  // One change noted for the move, which forgets the subtree's kept world values once.
  transform_.touch();
  refreshActive(newParent ? newParent->activeInHierarchy_ : true);
}

GameObject* GameObject::findChild(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto& ch : cur->children_)
      if (ch->name_ == part && !ch->destroyed_) {
        next = ch.get();
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<GameObject*>(cur);
}

GameObject* GameObject::findDescendant(std::string_view name) const {
  for (auto& ch : children_) {
    if (ch->name_ == name && !ch->destroyed_) return ch.get();
    if (auto* d = ch->findDescendant(name)) return d;
  }
  return nullptr;
}

bool GameObject::isChildOf(const GameObject& ancestor) const {
  for (const GameObject* p = parent_; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

GameObject& GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

std::string GameObject::path() const {
  if (!parent_) return name_;
  return parent_->path() + "/" + name_;
}

int GameObject::sceneHandle() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->sceneHandle_;
}

}  // namespace hauler
