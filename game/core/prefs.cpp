/*
 * Looks the settings store up at each call and throws if it is absent, so callers get a reference
 * they need not check.
 */
#include "game/core/prefs.h"

#include <stdexcept>

#include "engine/core/component.h"
#include "engine/core/engine.h"

namespace hauler {

SettingsStore& prefs(Engine& engine) {
  auto* store = engine.get<SettingsStore>();
  if (!store) throw std::logic_error("no SettingsStore subsystem: add one to the engine before game code runs");
  return *store;
}

SettingsStore& prefs(const Component& c) { return prefs(c.engine()); }

}  // namespace hauler
