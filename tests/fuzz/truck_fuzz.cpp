// Truck files: the description reader.
#include "game/world/json_reader.h"
#include "game/world/truck_description.h"
#include "tests/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    // The parsed description is dropped because only the ending counts: returning or throwing
    // DataError passes, and any other std::exception aborts.
    hauler::parseTruckDescription(hauler::fuzz::asText(data, size), "truck.json");
  } catch (const hauler::DataError&) {
  } catch (const std::exception& e) {
    hauler::fuzz::unexpected(e);
  }
  return 0;
}
