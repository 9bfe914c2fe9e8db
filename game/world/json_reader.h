#pragma once
// Reading game data files with errors that name the file and the field, e.g.
// "level03.json: route.segments[2].radius: must be greater than 0 (got -5)".
#include <nlohmann/json.hpp>

#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace hauler {

/// A data file that cannot be used; the message says which file, which field and why.
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Reads a whole file as text; throws DataError naming the file when it cannot be read.
std::string readDataFile(const std::filesystem::path& file);

/// One JSON value together with its path inside its file, for precise error messages.
class JsonField {
 public:
  /// Parses `text`; a syntax error becomes a DataError naming `source` and the byte offset.
  static nlohmann::json parse(std::string_view text, std::string_view source);

  JsonField(const nlohmann::json& value, std::string source, std::string path = {})
      : value_(&value), source_(std::move(source)), path_(std::move(path)) {}

  const nlohmann::json& value() const { return *value_; }
  const std::string& path() const { return path_; }
  bool has(std::string_view key) const;

  /// A required member of an object.
  JsonField operator[](std::string_view key) const;
  /// An element of an array.
  JsonField at(std::size_t index) const;
  std::size_t size() const;  // of an array; fails when not an array
  /// The size of an array that may hold at most `maxSize` entries.
  std::size_t size(std::size_t maxSize) const;

  float number() const;
  float number(float min, float max) const;  // inclusive range
  float numberOr(std::string_view key, float fallback) const;
  int integer(int min, int max) const;
  bool boolean() const;
  std::string string() const;
  /// A string that must be one of `choices`.
  std::string choice(std::initializer_list<std::string_view> choices) const;
  Vec2 vec2() const;
  Vec3 vec3() const;
  Color color() const;  // "#rrggbb" or [r, g, b(, a)] in 0..1

  /// Fails unless this is an object.
  void requireObject() const;
  /// Fails on members other than `known`: a misspelt key would otherwise be silently ignored.
  void allowOnly(std::initializer_list<std::string_view> known) const;

  [[noreturn]] void fail(const std::string& problem) const;

 private:
  const nlohmann::json* value_;
  std::string source_;
  std::string path_;
};

}  // namespace hauler
