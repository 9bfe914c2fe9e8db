#pragma once
// Runs a scene built by `build` the way the game does, for the scene and prefab targets.
#include <functional>

namespace hauler {
class Engine;
class SceneLoader;
}  // namespace hauler

namespace hauler::fuzz {

/// A fresh headless engine loads a scene whose builder is `build`; a refused load is fine,
/// any other exception is a finding. One frame is played after a load that succeeded.
void runScene(const std::function<void(Engine&, const SceneLoader&)>& build);

}  // namespace hauler::fuzz
