#pragma once
// A small level to look at: ground, a road, a box truck with a trailer, trees, sun and a
// chase camera. Used by the screenshot tests and the frame benchmark.
#include "engine/core/engine.h"

namespace hauler::test {

struct DemoScene {
  GameObject* camera = nullptr;
  GameObject* truck = nullptr;
  GameObject* sun = nullptr;
};

/// Builds the scene; `trees` rows of trees line the road.
DemoScene buildDemoScene(Engine& engine, int trees = 24);

}  // namespace hauler::test
