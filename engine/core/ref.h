#pragma once
// Non-owning references that know when their target is gone.
// Objects and components are owned by shared_ptr inside the scene tree; a Ref holds a
// weak_ptr, so a delayed call or a field that names a destroyed object reads null
// instead of crashing.
#include <memory>

namespace hauler {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const std::shared_ptr<T>& p) : ptr_(p) {}
  template <class U>
  Ref(const Ref<U>& other) : ptr_(other.weak()) {}

  /// The target, or nullptr when it never existed or has been destroyed.
  T* get() const { return ptr_.lock().get(); }
  std::shared_ptr<T> lock() const { return ptr_.lock(); }
  const std::weak_ptr<T>& weak() const { return ptr_; }
  explicit operator bool() const { return !ptr_.expired(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  void reset() { ptr_.reset(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  std::weak_ptr<T> ptr_;
};

}  // namespace hauler
