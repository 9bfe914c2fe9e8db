/*
 * Turns a JSON file or a command-line list into the per-network settings that the ad code looks up
 * by code. Both inputs share the same range checks and failure names, so a value refused in one is
 * refused in the other. Each reader edits a copy of all three networks and assigns it back only
 * after the last item passes, which is what makes a failed read change nothing. Helpers report
 * problems as text, with an empty string meaning success, and the readers put the file name or
 * option in front.
 */
#include "sdk/ads/network_behaviour.h"

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/asset_folder.h"

namespace hauler::ads {

namespace {

// Used in both directions, by parseFailure and failureName; a new Failure value needs a row here
// and a larger array size.
constexpr std::array<std::pair<Failure, std::string_view>, 4> kFailures{{
    {Failure::None, "none"},
    {Failure::NeverLoads, "never-loads"},
    {Failure::FailsToShow, "fails-to-show"},
    {Failure::ClosesAtOnce, "closes-at-once"},
}};

bool parseFailure(std::string_view text, Failure& out) {
  for (auto& [f, name] : kFailures)
    if (name == text) {
      out = f;
      return true;
    }
  return false;
}

// The whole text must be consumed: "3" passes, while "3s" stops before the s and is refused, as is
// empty text.
bool parseNumber(std::string_view text, double& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// A value is usable when it lies in its range; the error says which range.
std::string checkValue(std::string_view key, double v) {
  // Written as a negated range so that NaN, which from_chars can parse, fails the comparison and
  // is refused too.
  if (key == "fill" && !(v >= 0 && v <= 1)) return "fill must be between 0 and 1";
  if ((key == "load" || key == "video") && !(v >= 0 && v <= 600)) return std::string(key) + " must be 0 to 600 seconds";
  return {};
}

std::string setValue(NetworkBehaviour& b, std::string_view key, std::string_view value) {
  if (key == "failure") {
    if (!parseFailure(value, b.failure))
      return "unknown failure '" + std::string(value) + "' (none, never-loads, fails-to-show, closes-at-once)";
    return {};
  }
  double v = 0;
  // Checked before the number is parsed, so a misspelt key is reported as such even when its value
  // is also bad.
  if (key != "fill" && key != "load" && key != "video") return "unknown key '" + std::string(key) + "'";
  if (!parseNumber(value, v)) return std::string(key) + " needs a number, not '" + std::string(value) + "'";
  if (auto e = checkValue(key, v); !e.empty()) return e;
  (key == "fill" ? b.fillRate : key == "load" ? b.loadSeconds : b.videoSeconds) = v;
  return {};
}

// Exact match only, so "01" or " 1" gives 0, which callers treat as unknown.
int networkCode(std::string_view text) { return text == "1" ? 1 : text == "2" ? 2 : text == "3" ? 3 : 0; }

// Writes into b as it goes, so an error can leave earlier fields changed; the caller must pass a
// copy it can throw away.
std::string readNetwork(const nlohmann::json& j, NetworkBehaviour& b) {
  if (!j.is_object()) return "expected an object";
  // Pairs each JSON field name with the short key that checkValue knows.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kNumbers{
      {{"fillRate", "fill"}, {"loadSeconds", "load"}, {"videoSeconds", "video"}}};
  for (auto& [name, key] : kNumbers) {
    if (!j.contains(name)) continue;
    if (!j[name].is_number()) return std::string(name) + " must be a number";
    if (auto e = checkValue(key, j[name].get<double>()); !e.empty()) return e;
    (key == "fill" ? b.fillRate : key == "load" ? b.loadSeconds : b.videoSeconds) = j[name].get<double>();
  }
  if (j.contains("failure")) {
    if (!j["failure"].is_string()) return "failure must be a string";
    if (auto e = setValue(b, "failure", j["failure"].get<std::string>()); !e.empty()) return e;
  }
  return {};
}

}  // namespace

std::string_view failureName(Failure f) {
  for (auto& [g, name] : kFailures)
    if (g == f) return name;
  return "none";
}

const NetworkBehaviour& AdNetworkSettings::of(int code) const {
  // Code 3 maps to index 2; a code outside 1 to 3 falls back to network 1's entry instead of
  // indexing past the array.
  return networks_[static_cast<std::size_t>(code >= 1 && code <= 3 ? code - 1 : 0)];
}

NetworkBehaviour& AdNetworkSettings::of(int code) {
  return networks_[static_cast<std::size_t>(code >= 1 && code <= 3 ? code - 1 : 0)];
}

bool AdNetworkSettings::readFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = file.string() + ": cannot be read";
    return false;
  }
  // With exceptions turned off, malformed JSON comes back as a discarded value, tested on the next
  // line.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = file.string() + ": not a JSON object";
    return false;
  }
  auto next = networks_;
  // A file without "networks" is accepted and leaves the settings as they were.
  if (doc.contains("networks")) {
    if (!doc["networks"].is_object()) {
      error = file.string() + ": networks must be an object";
      return false;
    }
    for (auto& [key, value] : doc["networks"].items()) {
      const int code = networkCode(key);
      if (!code) {
        error = file.string() + ": unknown network '" + key + "' (1, 2 or 3)";
        return false;
      }
      if (auto e = readNetwork(value, next[static_cast<std::size_t>(code - 1)]); !e.empty()) {
        error = file.string() + ": network " + key + ": " + e;
        return false;
      }
    }
  }
  networks_ = next;
  return true;
}

// Items apply from left to right, so a repeated key takes its last value. An empty list succeeds,
// and so does a trailing comma, because nothing is left to parse after it.
bool AdNetworkSettings::applyOption(std::string_view option, std::string& error) {
  auto next = networks_;
  while (!option.empty()) {
    const auto comma = option.find(',');
    const std::string_view item = option.substr(0, comma);
    option = comma == std::string_view::npos ? std::string_view{} : option.substr(comma + 1);
    const auto colon = item.find(':');
    const auto equals = item.find('=');
    const int code = colon == std::string_view::npos ? 0 : networkCode(item.substr(0, colon));
    // The colon must come before the equals sign, otherwise the key length computed below would
    // wrap around.
    if (!code || equals == std::string_view::npos || equals < colon) {
      error = "--ads: '" + std::string(item) + "' is not NETWORK:KEY=VALUE with NETWORK 1, 2 or 3";
      return false;
    }
    // For "2:fill=0.5" the colon is at 1 and the equals sign at 6, so the key is the 4 characters
    // from 2, "fill", and the value starts at 7.
    const auto key = item.substr(colon + 1, equals - colon - 1);
    if (auto e = setValue(next[static_cast<std::size_t>(code - 1)], key, item.substr(equals + 1)); !e.empty()) {
      error = "--ads: '" + std::string(item) + "': " + e;
      return false;
    }
  }
  networks_ = next;
  return true;
}

AdNetworkSettings& AdNetworkSettings::of(Engine& engine) {
  if (auto* s = engine.get<AdNetworkSettings>()) return *s;
  // Added before the file is read, so a missing or unusable file still leaves a settings object
  // holding the defaults.
  auto& settings = engine.addSubsystem<AdNetworkSettings>();
  const auto dir = AssetFolder::of(engine);
  if (dir.empty() || !std::filesystem::exists(dir / "ads.json")) return settings;
  std::string error;
  if (!settings.readFile(dir / "ads.json", error)) logError("ad networks: ", error, "; using the defaults");
  return settings;
}

}  // namespace hauler::ads
