#pragma once
// Static instances: the one place where components publish themselves for others to reach
// (`GameManager::_instance`, `AdManager::instance`). Every slot registers itself in one
// registry, so tests can clear them all between cases.
//
// A slot normally holds a weak reference: it reads null once its component is destroyed
// with its scene. A slot published with `Keep::AfterDestroy` keeps the component itself
// alive after its object is gone (its gameObject() is then null), so plain values on it,
// such as the chosen level number, stay readable in the next scene until a new one is
// published.
#include <memory>
#include <vector>

namespace hauler {

class InstanceSlotBase {
 public:
  InstanceSlotBase();
  virtual ~InstanceSlotBase();
  InstanceSlotBase(const InstanceSlotBase&) = delete;
  InstanceSlotBase& operator=(const InstanceSlotBase&) = delete;
  virtual void reset() = 0;
};

class InstanceRegistry {
 public:
  static InstanceRegistry& get();
  /// Empties every slot (between tests).
  void resetAll();
  void add(InstanceSlotBase* s) { slots_.push_back(s); }
  void remove(InstanceSlotBase* s);

 private:
  std::vector<InstanceSlotBase*> slots_;
};

enum class Keep { WhileAlive, AfterDestroy };

template <class T>
class Instance final : public InstanceSlotBase {
 public:
  Instance() = default;
  explicit Instance(Keep keep) : keep_(keep) {}

  /// Publishes `c` (which must be owned by a scene object, as every attached component is).
  void publish(T& c) {
    auto sp = std::static_pointer_cast<T>(c.shared_from_this());
    weak_ = sp;
    strong_ = keep_ == Keep::AfterDestroy ? sp : nullptr;
  }
  T* get() const {
    if (strong_) return strong_.get();
    return weak_.lock().get();
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  void reset() override {
    weak_.reset();
    strong_.reset();
  }

 private:
  Keep keep_ = Keep::WhileAlive;
  std::weak_ptr<T> weak_;
  std::shared_ptr<T> strong_;
};

}  // namespace hauler
