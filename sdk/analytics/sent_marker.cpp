/*
 * Remembers how far the collector got and finds the events after that point. The marker is a JSON
 * line with the same "session" and "seq" fields as a logged event, so parseLine() reads both.
 */
#include "sdk/analytics/sent_marker.h"

#include <deque>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace hauler {
namespace {

std::optional<LoggedEvent> parseLine(const std::string& text) {
  // With exceptions off, broken text gives a discarded value, which is not an object and so ends
  // as nullopt.
  const auto j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!j.is_object() || !j.contains("session") || !j.contains("seq") || !j["session"].is_string() ||
      !j["seq"].is_number_integer())
    return std::nullopt;
  return LoggedEvent{j["session"].get<std::string>(), j["seq"].get<long>(), text + "\n"};
}

}  // namespace

std::optional<SentMarker> readSentMarker(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string text;
  if (!in || !std::getline(in, text)) return std::nullopt;
  const auto event = parseLine(text);
  if (!event) return std::nullopt;
  return SentMarker{event->session, event->seq};
}

bool writeSentMarker(const std::filesystem::path& path, const SentMarker& marker) {
  const std::filesystem::path aside = path.string() + ".new";
  {
    std::ofstream out(aside, std::ios::trunc | std::ios::binary);
    out << nlohmann::json{{"session", marker.session}, {"seq", marker.seq}}.dump() << "\n";
    // Flushed and checked before the rename, so a failed write leaves the old marker in place; the
    // block also closes the stream first.
    if (!out.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(aside, path, ec);
  return !ec;
}

std::vector<LoggedEvent> eventsAfter(const std::vector<std::filesystem::path>& files, const SentMarker& marker,
                                     std::size_t limit) {
  std::deque<LoggedEvent> after;
  for (const auto& file : files) {
    // A file that cannot be opened, such as a rotated one that does not exist yet, yields no
    // lines.
    std::ifstream in(file);
    for (std::string text; std::getline(in, text);) {
      auto event = parseLine(text);
      if (!event) continue;  // a line cut short by a crash
      if (event->session == marker.session && event->seq == marker.seq) {
        after.clear();  // everything up to here was taken
        continue;
      }
      after.push_back(std::move(*event));
      // Dropping the oldest bounds the memory. With limit 2, events 0 to 4 and the marker at 1,
      // the result is 3 and 4.
      if (after.size() > limit) after.pop_front();
    }
  }
  return {std::make_move_iterator(after.begin()), std::make_move_iterator(after.end())};
}

}  // namespace hauler
