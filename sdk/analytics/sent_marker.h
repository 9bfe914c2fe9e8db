#pragma once
// Which event the collector took last, kept beside the events file, so that events written
// but not yet taken when the game ended (or crashed) are sent on the next launch.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hauler {

struct SentMarker {
  std::string session;
  long seq = -1;
};

/// The marker stored at `path`, if one can be read.
std::optional<SentMarker> readSentMarker(const std::filesystem::path& path);
/// Stores `marker` at `path` whole or not at all (written aside, then renamed over).
bool writeSentMarker(const std::filesystem::path& path, const SentMarker& marker);

struct LoggedEvent {
  std::string session;
  long seq = -1;
  std::string line;  // as in the file, with its line break
};

/// The events in `files` (oldest file first) that come after the one `marker` names, at most
/// the newest `limit` of them; every event when the marker's event is no longer in the files.
std::vector<LoggedEvent> eventsAfter(const std::vector<std::filesystem::path>& files, const SentMarker& marker,
                                     std::size_t limit);

}  // namespace hauler
