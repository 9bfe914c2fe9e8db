#pragma once
// Where window tests save their pictures: $HAULER_SCREENSHOT_DIR when it is set (to keep a
// set, as docs/screenshots does), else a "screenshots" folder under the test's working
// folder, which is inside the build tree, so test runs in two checkouts at once never
// overwrite each other's pictures.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace hauler::test {

inline std::string screenshotPath(const std::string& file) {
  const char* dir = std::getenv("HAULER_SCREENSHOT_DIR");
  const std::filesystem::path folder =
      dir && *dir ? std::filesystem::path(dir) : std::filesystem::current_path() / "screenshots";
  std::filesystem::create_directories(folder);
  return (folder / file).string();
}

}  // namespace hauler::test
