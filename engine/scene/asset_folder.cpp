/*
 * Reaches the data folder through the engine's subsystems and returns a copy.
 */
#include "engine/scene/asset_folder.h"

#include "engine/core/engine.h"

namespace hauler {

std::filesystem::path AssetFolder::of(const Engine& engine) {
  const auto* a = engine.get<AssetFolder>();
  return a ? a->path() : std::filesystem::path();
}

}  // namespace hauler
