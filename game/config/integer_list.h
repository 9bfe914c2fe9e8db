#pragma once
// Numbers in configuration documents: an integer is a 32-bit signed decimal with an optional
// sign and surrounding white space; an integer list is integers joined by single underscores
// ("3_7_12"). An empty piece ("3__7", a trailing "_", or an empty text) is not an integer.
#include <optional>
#include <string_view>
#include <vector>

namespace hauler {

std::optional<int> parseConfigInteger(std::string_view text);

/// Calls `onValue(int)` for each piece in order until a piece does not parse or `onValue`
/// returns false. True when every piece parsed and was taken.
template <class OnValue>
bool forEachConfigInteger(std::string_view list, OnValue&& onValue) {
  while (true) {
    const std::size_t bar = list.find('_');
    const std::optional<int> v = parseConfigInteger(list.substr(0, bar));
    if (!v || !onValue(*v)) return false;
    if (bar == std::string_view::npos) return true;
    list.remove_prefix(bar + 1);
  }
}

/// Appends the list's values to `out`, up to the first piece that does not parse; true when
/// all of them parsed.
inline bool appendConfigIntegers(std::string_view list, std::vector<int>& out) {
  return forEachConfigInteger(list, [&](int v) {
    out.push_back(v);
    return true;
  });
}

}  // namespace hauler
