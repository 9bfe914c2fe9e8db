#include "engine/core/json_text.h"

#include <fstream>
#include <sstream>

namespace hauler {
namespace {

// The deepest nesting of lists and objects in `text`, brackets inside strings not counted.
// Stops early once `limit` is passed and reports the byte where that happened.
void checkDepth(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit)
        throw JsonTextError("nests lists and objects deeper than " + std::to_string(limit) + " levels (at byte " +
                            std::to_string(i) + ")");
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
}

// The parser's message without its "[json.exception.x.n] " prefix.
std::string plainMessage(const nlohmann::json::exception& e) {
  const std::string_view what = e.what();
  const auto close = what.find("] ");
  return std::string(close == std::string_view::npos ? what : what.substr(close + 2));
}

}  // namespace

nlohmann::json parseJsonText(std::string_view text, const JsonLimits& limits) {
  if (text.size() > limits.maxBytes)
    throw JsonTextError("is larger than " + std::to_string(limits.maxBytes) + " bytes");
  checkDepth(text, limits.maxDepth);
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw JsonTextError("not valid JSON at byte " + std::to_string(e.byte));
  } catch (const nlohmann::json::exception& e) {
    // A number too large for a double ("1e400") lands here.
    throw JsonTextError("not usable JSON: " + plainMessage(e));
  }
}

std::string readTextFile(const std::filesystem::path& file, std::size_t maxBytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw JsonTextError("cannot be read");
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (!ec && size > maxBytes) throw JsonTextError("is larger than " + std::to_string(maxBytes) + " bytes");
  // Read at its size in one go (a stream copy of a scene file costs as much as parsing it);
  // a file of unknown size, or one that grew meanwhile, is read on to its end.
  std::string s;
  if (!ec) {
    s.resize(static_cast<std::size_t>(size));
    in.read(s.data(), static_cast<std::streamsize>(size));
    s.resize(static_cast<std::size_t>(in.gcount()));
  }
  if (in && in.peek() != std::char_traits<char>::eof()) {
    std::ostringstream rest;
    rest << in.rdbuf();
    s += std::move(rest).str();
  }
  if (in.bad()) throw JsonTextError("cannot be read");
  if (s.size() > maxBytes) throw JsonTextError("is larger than " + std::to_string(maxBytes) + " bytes");
  return s;
}

}  // namespace hauler
