/*
 * Looks up registered component types by scanning the list in the order they were added.
 */
#include "engine/core/component_registry.h"

namespace hauler {

// Built on first use, so registration during static initialisation works in whatever order source
// files run.
ComponentRegistry& ComponentRegistry::get() {
  static ComponentRegistry registry;
  return registry;
}

const ComponentInfo* ComponentRegistry::find(std::string_view name) const {
  // For a name added twice, the first entry wins.
  for (auto& i : infos_)
    if (i->name == name) return i.get();
  return nullptr;
}

const ComponentInfo* ComponentRegistry::findByType(std::type_index type) const {
  for (auto& i : infos_)
    if (i->type == type) return i.get();
  return nullptr;
}

std::vector<std::string> ComponentRegistry::names() const {
  std::vector<std::string> out;
  for (auto& i : infos_) out.push_back(i->name);
  return out;
}

}  // namespace hauler
