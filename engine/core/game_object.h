#pragma once
// A scene object: a place in the tree, a transform, components and an active flag.
// Everything else is a component. Objects are created and destroyed through the Engine.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace hauler {

class Engine;

/// Scene handle of objects that survive scene loads.
inline constexpr int kPersistentScene = -1;

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  Engine& engine() const { return engine_; }
  Ref<GameObject> ref() { return Ref<GameObject>(shared_from_this()); }

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  /// Layers run from 0 to 31; other values are clamped.
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Shows or hides the object. Hooks of components that become active (awake, onEnable)
  /// or inactive (onDisable) run inside this call, parents before children.
  void setActive(bool active);
  bool isDestroyed() const { return destroyed_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  GameObject* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  /// Moves this object under `newParent` (null: to the top of its scene). With
  /// `keepWorldPlacement` its world position, rotation and scale stay as they were.
  void setParent(GameObject* newParent, bool keepWorldPlacement = true);
  /// Components that follow this object's moves from outside (a collider with a physics
  /// object of its own) count themselves here, so a walk over moved objects skips the rest.
  void addMoveWatcher() { countMoveWatchers(1); }
  void removeMoveWatcher() { countMoveWatchers(-1); }
  int moveWatchers() const { return moveWatchers_; }
  /// Move watchers on this object and all its descendants: a walk skips a subtree without any.
  int moveWatchersInTree() const { return moveWatchersInTree_; }
  /// A direct child by name, or a path of names separated by '/'. Inactive ones count.
  GameObject* findChild(std::string_view path) const;
  /// A descendant (any depth) by name, active or not.
  GameObject* findDescendant(std::string_view name) const;
  bool isChildOf(const GameObject& ancestor) const;
  GameObject& root();
  /// Path of names from the top of the scene, separated by '/'.
  std::string path() const;
  int sceneHandle() const;

  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    c->setFrameHooks(Component::frameHooksOf<T>());
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  /// Attaches an already-built component (the scene loader uses this).
  Component& addComponent(std::shared_ptr<Component> c) { return attach(std::move(c)); }

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (!c->isDestroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void getComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (!c->isDestroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    getComponents<T>(out);
    for (auto& ch : children_) ch->getComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Component;
  friend class Transform;
  Component& attach(std::shared_ptr<Component> c);
  void refreshActive(bool parentActive);
  void activateComponent(Component& c);
  void deactivateComponent(Component& c);
  void countMoveWatchers(int change);
  /// Adds `change` to the tree counts of this object's ancestors (as it joins or leaves them).
  void countInAncestors(int change) const;

  Engine& engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  bool moveNoted_ = false;  // listed in the engine's moved objects
  int moveWatchers_ = 0;
  int moveWatchersInTree_ = 0;
  int sceneHandle_ = 0;  // meaningful on top-level objects
  GameObject* parent_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  Transform transform_;
};

}  // namespace hauler
