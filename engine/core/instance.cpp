/*
 * Keeps a list of live slots that they join on construction and leave on destruction.
 */
#include "engine/core/instance.h"

#include <algorithm>

namespace hauler {

InstanceSlotBase::InstanceSlotBase() { InstanceRegistry::get().add(this); }
InstanceSlotBase::~InstanceSlotBase() { InstanceRegistry::get().remove(this); }

InstanceRegistry& InstanceRegistry::get() {
  // Built on first use, so a static slot can register regardless of initialization order.
  static InstanceRegistry registry;
  return registry;
}

void InstanceRegistry::resetAll() {
  for (auto* s : slots_) s->reset();
}

void InstanceRegistry::remove(InstanceSlotBase* s) { std::erase(slots_, s); }

}  // namespace hauler
