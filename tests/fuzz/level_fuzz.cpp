// Level files: the description reader, then the route laid out from what it accepted.
#include "game/world/json_reader.h"
#include "game/world/level_description.h"
#include "game/world/level_layout.h"
#include "tests/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const hauler::LevelDescription level =
        hauler::parseLevelDescription(hauler::fuzz::asText(data, size), "level.json");
    const hauler::LevelLayout layout(level);
  } catch (const hauler::DataError&) {
  } catch (const std::exception& e) {
    hauler::fuzz::unexpected(e);
  }
  return 0;
}
