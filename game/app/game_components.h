#pragma once
// Registers the game's components for scene files and its button actions. Safe to call more
// than once.

namespace hauler {

void registerGameComponents();

}  // namespace hauler
