#pragma once
// Scene-data registration of the sound players.

namespace hauler {

class ComponentRegistry;

/// Registers AudioClipManager (Sounds), BGSoundManager, SoundManager (customSourceTemplate,
/// Clips) and PlaySound.
void registerSoundComponents(ComponentRegistry& registry);

}  // namespace hauler
