#pragma once
// Shared by the clip loaders of this folder.
#include <string>

namespace hauler {

/// True when `path` is a file; otherwise logs an error naming it (and the Debian package that
/// ships it, for packaged sounds) and returns false.
bool requireSoundFile(const std::string& path);

}  // namespace hauler
