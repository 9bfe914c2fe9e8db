// Prefab files, placed under an object of a scene as the game places its pages and props.
#include <string>

#include "engine/core/engine.h"
#include "engine/scene/scene_loader.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/scene_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = hauler::fuzz::writeInput(hauler::fuzz::asText(data, size), "prefab.json");
  hauler::fuzz::runScene([&](hauler::Engine& e, const hauler::SceneLoader& loader) {
    hauler::GameObject& holder = e.createObject("Holder");
    loader.instantiate(e, file, &holder);
  });
  return 0;
}
