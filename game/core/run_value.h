#pragma once
// A plain value that lives for the whole run and crosses scene loads (a static field of a
// game class, such as the flag that a level was just completed). It registers with the
// instance registry, so InstanceRegistry::resetAll() puts it back to its initial value
// between tests like every static instance.
#include <utility>

#include "engine/core/instance.h"

namespace hauler {

template <class T>
class RunValue final : public InstanceSlotBase {
 public:
  explicit RunValue(T initial = T{}) : initial_(initial), value_(initial) {}

  RunValue& operator=(const T& v) {
    value_ = v;
    return *this;
  }
  operator const T&() const { return value_; }
  const T& get() const { return value_; }
  void reset() override { value_ = initial_; }

 private:
  T initial_;
  T value_;
};

}  // namespace hauler
