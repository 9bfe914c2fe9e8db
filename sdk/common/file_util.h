#pragma once
// File helpers the stand-ins share for their own files in the data folder.
#include <filesystem>
#include <string>
#include <string_view>

namespace hauler {

/// Writes `text` to a temporary file beside `file` and renames it over `file`, so a crash
/// leaves the old or the new content, never half of one. Failures are logged; false then.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view text);
/// Renames a file that cannot be read to "<name>.broken-<n>" and logs an error naming both
/// paths and `why`, so the data stays for a look and a fresh file can start.
void moveAside(const std::filesystem::path& file, const std::string& why);

}  // namespace hauler
