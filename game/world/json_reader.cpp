/*
 * Turns JSON text into checked C++ values, and any mismatch into a DataError that names the
 * source, the field path and the problem. A JsonField is a light view: operator[] and at() step
 * down to a child and extend the path, and the typed getters check the kind of value before they
 * convert it. A field only points into the parsed document, so that document must outlive each
 * field taken from it. Getters build on one another, for instance color() on at() and the ranged
 * number(), so a bad element is reported under its own path.
 */
#include "game/world/json_reader.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/json_text.h"
#include "engine/core/log.h"

namespace hauler {

namespace {

// Data files are parsed with these limits, so a value's nesting is bounded when it is shown.
constexpr JsonLimits kDataFileLimits{1u << 20, 32};

// Lists and objects are summed up instead of dumped. Other values are cut to 40 characters at
// most, 37 of them plus three dots, to keep messages on one short line.
std::string shown(const nlohmann::json& v) {
  if (v.is_array()) return "a list of " + std::to_string(v.size());
  if (v.is_object()) return "an object";
  std::string s = v.dump();
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string readDataFile(const std::filesystem::path& file) {
  try {
    return readTextFile(file, kDataFileLimits.maxBytes);
  } catch (const JsonTextError& e) {
    throw DataError(file.string() + ": " + e.what());
  }
}

nlohmann::json JsonField::parse(std::string_view text, std::string_view source) {
  try {
    return parseJsonText(text, kDataFileLimits);
  } catch (const JsonTextError& e) {
    throw DataError(std::string(source) + ": " + e.what());
  }
}

void JsonField::fail(const std::string& problem) const {
  throw DataError(source_ + ": " + (path_.empty() ? std::string("(top level)") : path_) + ": " + problem);
}

void JsonField::requireObject() const {
  if (!value_->is_object()) fail("must be an object (got " + shown(*value_) + ")");
}

// Answers false for a value that is no object instead of failing, so a caller that needs an object
// has to call requireObject() or allowOnly() itself.
bool JsonField::has(std::string_view key) const { return value_->is_object() && value_->contains(key); }

JsonField JsonField::operator[](std::string_view key) const {
  requireObject();
  const std::string childPath = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
  const auto it = value_->find(key);
  // Thrown here rather than through fail(), which would name the parent instead of the member that
  // is absent.
  if (it == value_->end()) throw DataError(source_ + ": " + childPath + ": is missing");
  return JsonField(*it, source_, childPath);
}

std::size_t JsonField::size(std::size_t maxSize) const {
  const std::size_t n = size();
  if (n > maxSize) fail("holds more than " + std::to_string(maxSize) + " entries (" + std::to_string(n) + ")");
  return n;
}

std::size_t JsonField::size() const {
  if (!value_->is_array()) fail("must be a list (got " + shown(*value_) + ")");
  return value_->size();
}

JsonField JsonField::at(std::size_t index) const {
  // size() runs first, so a value that is no list is reported as such and not as a missing
  // element.
  if (index >= size()) fail("has no element " + std::to_string(index));
  return JsonField((*value_)[index], source_, path_ + "[" + std::to_string(index) + "]");
}

float JsonField::number() const {
  if (!value_->is_number()) fail("must be a number (got " + shown(*value_) + ")");
  const double d = value_->get<double>();
  // Checked as the float it becomes: 1e39 is a finite double but an infinite float.
  if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    fail("must be a number within the range of a float (got " + shown(*value_) + ")");
  return static_cast<float>(d);
}

float JsonField::number(float min, float max) const {
  const float v = number();
  // Plain comparisons suffice because number() has already refused NaN and infinity; NaN would
  // pass both tests.
  if (v < min || v > max) fail("must be between " + toText(min) + " and " + toText(max) + " (got " + toText(v) + ")");
  return v;
}

// The fallback stands in only for an absent key. A member that is there with the wrong type, null
// included, still fails.
float JsonField::numberOr(std::string_view key, float fallback) const {
  return has(key) ? (*this)[key].number() : fallback;
}

int JsonField::integer(int min, int max) const {
  // Goes by how the number is written: 3 passes, 3.0 is stored as a floating-point value and is
  // refused.
  if (!value_->is_number_integer()) fail("must be a whole number (got " + shown(*value_) + ")");
  // Large unsigned values are caught before the signed conversion below, where
  // 18446744073709551615 would turn into -1 and could pass a range that includes it.
  if (value_->is_number_unsigned() && value_->get<std::uint64_t>() > static_cast<std::uint64_t>(max))
    fail("must be between " + std::to_string(min) + " and " + std::to_string(max) + " (got " + shown(*value_) + ")");
  const auto v = value_->get<long long>();
  if (v < min || v > max) {
    fail("must be between " + std::to_string(min) + " and " + std::to_string(max) + " (got " + std::to_string(v) + ")");
  }
  return static_cast<int>(v);
}

bool JsonField::boolean() const {
  if (!value_->is_boolean()) fail("must be true or false (got " + shown(*value_) + ")");
  return value_->get<bool>();
}

std::string JsonField::string() const {
  if (!value_->is_string()) fail("must be a string (got " + shown(*value_) + ")");
  return value_->get<std::string>();
}

std::string JsonField::choice(std::initializer_list<std::string_view> choices) const {
  const std::string s = string();
  std::string list;
  for (std::string_view c : choices) {
    if (s == c) return s;
    // The list is built along the way and is complete only when no choice matched, which is the
    // one case that uses it.
    list += (list.empty() ? "\"" : ", \"") + std::string(c) + "\"";
  }
  fail("must be one of " + list + " (got \"" + s + "\")");
}

Vec2 JsonField::vec2() const {
  if (size() != 2) fail("must be a list of 2 numbers");
  return {at(0).number(), at(1).number()};
}

Vec3 JsonField::vec3() const {
  if (size() != 3) fail("must be a list of 3 numbers");
  return {at(0).number(), at(1).number(), at(2).number()};
}

Color JsonField::color() const {
  if (value_->is_string()) {
    const std::string s = string();
    int d[6];
    bool ok = s.size() == 7 && s[0] == '#';
    // Runs only while ok holds, so a string of the wrong length is never indexed and the first bad
    // digit ends the loop.
    for (int i = 0; ok && i < 6; ++i) ok = (d[i] = hexDigit(s[static_cast<std::size_t>(i) + 1])) >= 0;
    if (!ok) fail("must be a colour \"#rrggbb\" (got \"" + s + "\")");
    // Pairs of digits make bytes scaled to 0..1: "#ff8000" gives 255, 128 and 0, so 1.0, about
    // 0.502 and 0.0, with alpha 1.
    return {static_cast<float>(d[0] * 16 + d[1]) / 255.0f, static_cast<float>(d[2] * 16 + d[3]) / 255.0f,
            static_cast<float>(d[4] * 16 + d[5]) / 255.0f, 1.0f};
  }
  const std::size_t n = size();
  if (n != 3 && n != 4) fail("must be a colour \"#rrggbb\" or a list of 3 or 4 numbers");
  return {at(0).number(0, 1), at(1).number(0, 1), at(2).number(0, 1), n == 4 ? at(3).number(0, 1) : 1.0f};
}

// Also requires an object, so readers can call it first and then look up members freely. The error
// names the path of the unknown member, not that of this object.
void JsonField::allowOnly(std::initializer_list<std::string_view> known) const {
  requireObject();
  for (const auto& item : value_->items()) {
    bool found = false;
    for (std::string_view k : known) found = found || item.key() == k;
    if (!found) {
      const std::string childPath = path_.empty() ? item.key() : path_ + "." + item.key();
      throw DataError(source_ + ": " + childPath + ": is not a known field");
    }
  }
}

}  // namespace hauler
