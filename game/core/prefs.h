#pragma once
// The game's way to the settings store that keeps progress and flags between launches.
#include "engine/settings/settings_store.h"

namespace hauler {

class Component;
class Engine;

/// The engine's settings store. Throws std::logic_error when the app added none, since no
/// game code can run without it.
SettingsStore& prefs(Engine& engine);
SettingsStore& prefs(const Component& c);

}  // namespace hauler
