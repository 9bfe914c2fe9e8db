/*
 * Picks a per-user base folder from the environment, falls back to the temporary folder, and
 * creates the game's own subfolder there on every call.
 */
#include "engine/settings/data_dir.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/log.h"

namespace hauler {
namespace {

std::filesystem::path envPath(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path baseDataDir() {
  // is_absolute also rejects the empty path envPath returns for an unset variable, so unset, empty
  // and relative values move on to the next choice.
  if (auto xdg = envPath("XDG_DATA_HOME"); xdg.is_absolute()) return xdg;
  if (auto home = envPath("HOME"); home.is_absolute()) return home / ".local" / "share";
  std::error_code ec;
  auto tmp = std::filesystem::temp_directory_path(ec);
  return ec ? std::filesystem::path("/tmp") : tmp;
}

}  // namespace

std::filesystem::path defaultDataDir() {
  auto dir = baseDataDir() / "hauler";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) logError("cannot create the data folder ", dir.string(), ": ", ec.message());
  return dir;
}

}  // namespace hauler
