#pragma once
// Where the game keeps its files between runs.
#include <filesystem>

namespace hauler {

/// $XDG_DATA_HOME/hauler, else $HOME/.local/share/hauler (created if missing). A relative
/// $XDG_DATA_HOME is ignored, as the desktop conventions ask. When neither variable helps,
/// the folder is "hauler" under the system's temporary folder. A folder that cannot be
/// created is logged; the path is returned anyway and opening files in it then fails.
std::filesystem::path defaultDataDir();

}  // namespace hauler
