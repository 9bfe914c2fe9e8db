#pragma once
// Reading component field values from scene JSON. References to other objects are given as
// paths ("Canvas/PausePage", from the top of the scene) and resolved once every object of
// the file exists; see LoadContext.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace hauler {

class GameObject;
class Component;
class Engine;

/// A scene data value that cannot be used; the loader adds the file, object and field.
class SceneDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// What a field reader may ask of the loader: deferred object references and assets.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  /// Calls `assign` with the object at `path` once all objects exist; a missing object is an error.
  virtual void deferObject(std::string path, std::function<void(GameObject&)> assign) = 0;
  /// Folder that asset paths in the scene file are relative to (the data folder).
  virtual const std::string& dataDir() const = 0;
  /// The engine being loaded into, for codecs that load assets through a subsystem.
  virtual Engine& engine() = 0;
};

template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static void read(const nlohmann::json& j, LoadContext&, bool& out) {
    if (!j.is_boolean()) throw SceneDataError("expected true or false");
    out = j.get<bool>();
  }
};

/// A JSON number as a T: a whole number in T's range for integer fields, a finite value for
/// floating-point ones (a double such as 1e39 would turn into infinity as a float).
template <class T>
T checkedNumber(const nlohmann::json& j) {
  if (!j.is_number()) throw SceneDataError("expected a number");
  if constexpr (std::is_integral_v<T>) {
    if (!j.is_number_integer()) throw SceneDataError("expected a whole number");
    const bool fits = j.is_number_unsigned()
                          ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                          : std::in_range<T>(j.get<std::int64_t>());
    if (!fits)
      throw SceneDataError("expected a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
                           std::to_string(std::numeric_limits<T>::max()) + " (got " + j.dump() + ")");
    return j.is_number_unsigned() ? static_cast<T>(j.get<std::uint64_t>()) : static_cast<T>(j.get<std::int64_t>());
  } else {
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<T>::max()))
      throw SceneDataError("expected a number within the range of a " +
                           std::string(sizeof(T) == 4 ? "float" : "double") + " (got " + j.dump() + ")");
    return static_cast<T>(d);
  }
}

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static void read(const nlohmann::json& j, LoadContext&, T& out) { out = checkedNumber<T>(j); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void read(const nlohmann::json& j, LoadContext&, T& out) {
    out = static_cast<T>(checkedNumber<std::underlying_type_t<T>>(j));
  }
};

template <>
struct FieldCodec<std::string> {
  static void read(const nlohmann::json& j, LoadContext&, std::string& out) {
    if (!j.is_string()) throw SceneDataError("expected a string");
    out = j.get<std::string>();
  }
};

inline float readFloat(const nlohmann::json& j) { return checkedNumber<float>(j); }

template <>
struct FieldCodec<Vec2> {
  static void read(const nlohmann::json& j, LoadContext&, Vec2& out) {
    if (!j.is_array() || j.size() != 2) throw SceneDataError("expected [x, y]");
    out = {readFloat(j[0]), readFloat(j[1])};
  }
};

template <>
struct FieldCodec<Vec3> {
  static void read(const nlohmann::json& j, LoadContext&, Vec3& out) {
    if (!j.is_array() || j.size() != 3) throw SceneDataError("expected [x, y, z]");
    out = {readFloat(j[0]), readFloat(j[1]), readFloat(j[2])};
  }
};

template <>
struct FieldCodec<Color> {
  static void read(const nlohmann::json& j, LoadContext&, Color& out) {
    if (j.is_string()) {
      // "#rrggbb" or "#rrggbbaa"
      const std::string s = j.get<std::string>();
      if ((s.size() != 7 && s.size() != 9) || s[0] != '#') throw SceneDataError("expected a colour like \"#ff8800\"");
      auto hex = [&](std::size_t i) {
        try {
          return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f;
        } catch (const std::exception&) {
          throw SceneDataError("expected a colour like \"#ff8800\"");
        }
      };
      out = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
      return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw SceneDataError("expected [r, g, b] or [r, g, b, a]");
    out = {readFloat(j[0]), readFloat(j[1]), readFloat(j[2]), j.size() == 4 ? readFloat(j[3]) : 1.0f};
  }
};

/// A reference to an object: its path, or null.
template <>
struct FieldCodec<Ref<GameObject>> {
  static void read(const nlohmann::json& j, LoadContext& ctx, Ref<GameObject>& out);
};

/// A reference to a component: the path of its object; the first component of type T there.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void read(const nlohmann::json& j, LoadContext& ctx, Ref<T>& out);
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void read(const nlohmann::json& j, LoadContext& ctx, std::vector<T>& out) {
    if (!j.is_array()) throw SceneDataError("expected a list");
    out.clear();
    out.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      try {
        FieldCodec<T>::read(j[i], ctx, out[i]);
      } catch (const SceneDataError& e) {
        throw SceneDataError("element " + std::to_string(i) + ": " + e.what());
      }
    }
  }
};

}  // namespace hauler
