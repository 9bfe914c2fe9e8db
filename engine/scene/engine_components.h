#pragma once
// Registers every engine layer's components for scene files. Safe to call more than once.

namespace hauler {

void registerEngineComponents();

}  // namespace hauler
