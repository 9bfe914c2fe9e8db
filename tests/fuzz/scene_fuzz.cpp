// Scene files, loaded as the game loads a scene: through the scene manager into a headless
// engine with every game component known, then one frame played.
#include <string>

#include "engine/scene/scene_loader.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/scene_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = hauler::fuzz::writeInput(hauler::fuzz::asText(data, size), "scene.json");
  hauler::fuzz::runScene([&](hauler::Engine& e, const hauler::SceneLoader& loader) { loader.loadFile(e, file); });
  return 0;
}
