/*
 * Gives the fuzz targets a scratch data folder and turns an unforeseen exception into an abort.
 * Writing an input builds the folder on first use.
 */
#include "tests/fuzz/fuzz_target.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace hauler::fuzz {

void unexpected(const std::exception& e) {
  std::fprintf(stderr, "unexpected exception: %s\n", e.what());
  std::abort();
}

const std::filesystem::path& scratchData() {
  static const std::filesystem::path folder = [] {
    namespace fs = std::filesystem;
    // The process id keeps parallel runs apart; remove_all deletes leftover links, not the data
    // they point to.
    const fs::path p = fs::temp_directory_path() / ("hauler-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p / "fuzz");
    for (const char* sub : {"prefabs", "trucks", "levels", "audio", "scenes"})
      fs::create_directory_symlink(fs::path(HAULER_SOURCE_DATA_DIR) / sub, p / sub);
    return p;
  }();
  return folder;
}

std::string writeInput(std::string_view text, const char* name) {
  const std::string relative = std::string("fuzz/") + name;
  // The temporary stream closes with this statement, so the file is complete before its path is
  // returned.
  std::ofstream(scratchData() / relative, std::ios::binary | std::ios::trunc).write(text.data(), text.size());
  return relative;
}

}  // namespace hauler::fuzz
