#pragma once
// Parsing JSON data files within limits, so a hostile or broken file becomes one clear error
// instead of a crash: the text's size and nesting depth are checked before it is parsed
// (deep nesting would otherwise exhaust the stack in the readers that walk the result), and
// every parser complaint, numbers too large for a double included, becomes a JsonTextError.
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace hauler {

/// Why a JSON text cannot be used; the message does not name the file (callers add it).
class JsonTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct JsonLimits {
  std::size_t maxBytes = 4u << 20;  // the largest shipped file is under 100 kB
  int maxDepth = 64;                // nested lists and objects; shipped files stay under 20
};

/// Parses `text`; throws JsonTextError when it is too large, nests too deep or is not JSON.
nlohmann::json parseJsonText(std::string_view text, const JsonLimits& limits = {});

/// Reads a whole file; throws JsonTextError when it cannot be read or is over `maxBytes`.
std::string readTextFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace hauler
