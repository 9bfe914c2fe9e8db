/*
 * Translates between Key values and their names through one table, by index one way and by a
 * linear, case-sensitive search the other.
 */
#include "engine/input/key.h"

#include <array>

namespace hauler {

namespace {
// Order must follow Key, whose value is the index: Left is 2.
constexpr std::array<const char*, kKeyCount> kNames = {
    "Up", "Down", "Left",  "Right",  "W",      "A",         "S",   "D",         "Q",  "E",  "R",  "C",
    "P",  "M",    "Space", "Return", "Escape", "Backspace", "Tab", "LeftShift", "F1", "F3", "F11"};
}

std::optional<Key> keyFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<Key>(i);
  return std::nullopt;
}

const char* keyName(Key k) {
  const auto i = static_cast<std::size_t>(k);
  return i < kNames.size() ? kNames[i] : "?";
}

}  // namespace hauler
