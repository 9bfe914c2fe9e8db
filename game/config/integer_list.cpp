/*
 * Reads one integer by trimming white space, taking off a single sign and range-checking the
 * digits in a wider type; text that fails any step gives an empty optional.
 */
#include "game/config/integer_list.h"

#include <charconv>

namespace hauler {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::optional<int> parseConfigInteger(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // A digit must come first because from_chars takes a minus itself: "--5" would leave "-5" here,
  // parse as -5 and be negated to 5.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  // Parsed as a wider magnitude first so that -2147483648 fits and a sign is never doubled.
  long long magnitude = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  // The end check refuses trailing characters, as in "12a"; the error code covers digits too long
  // for long long.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  const long long value = negative ? -magnitude : magnitude;
  if (value < -2147483648LL || value > 2147483647LL) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace hauler
