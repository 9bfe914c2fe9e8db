#pragma once
// Where the game's data files are (scenes, levels, trucks, audio), for components that load
// data files of their own at run time.
#include <filesystem>
#include <utility>

#include "engine/core/subsystem.h"

namespace hauler {

class Engine;

class AssetFolder : public Subsystem {
 public:
  explicit AssetFolder(std::filesystem::path dir) : dir_(std::move(dir)) {}
  const std::filesystem::path& path() const { return dir_; }
  /// The data folder of this engine; an empty path when none was added.
  static std::filesystem::path of(const Engine& engine);

 private:
  std::filesystem::path dir_;
};

}  // namespace hauler
