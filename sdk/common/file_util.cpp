/*
 * Replaces a file through a temporary sibling and sets an unreadable one aside under a free
 * numbered name; both report file errors through the log.
 */
#include "sdk/common/file_util.h"

#include <fstream>

#include "engine/core/log.h"

namespace hauler {

bool writeFileAtomically(const std::filesystem::path& file, std::string_view text) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  const std::filesystem::path temp = file.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushing brings buffered write errors out before the check, so a full disk stops here with
    // the old file untouched.
    out.flush();
    if (!out) {
      logError("Cannot write ", temp.string());
      return false;
    }
  }
  // The block above has closed the stream, so the rename moves a finished file.
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    logError("Cannot replace ", file.string(), ": ", ec.message());
    return false;
  }
  return true;
}

void moveAside(const std::filesystem::path& file, const std::string& why) {
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    const std::filesystem::path aside = file.string() + ".broken-" + std::to_string(n);
    // Earlier copies are kept: with .broken-1 and .broken-2 present, this file becomes .broken-3.
    if (std::filesystem::exists(aside, ec)) continue;
    std::filesystem::rename(file, aside, ec);
    if (ec)
      logError(file.string(), " is unreadable (", why, ") and could not be moved aside: ", ec.message());
    else
      logError(file.string(), " is unreadable (", why, "); kept as ", aside.string(), ", starting afresh");
    return;
  }
}

}  // namespace hauler
