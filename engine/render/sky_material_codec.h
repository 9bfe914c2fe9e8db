/*
 * Turns a JSON value into a sky material. Null clears the pointer, a string picks a preset, and an
 * object starts from a preset and overwrites single fields; other kinds of value throw
 * SceneDataError.
 */
#pragma once
// Sky materials in scene files: a preset name ("highway", "desert") or an object with the
// colours to change, e.g. {"preset": "desert", "topColor": "#8899aa"}.
#include "engine/core/field_codec.h"
#include "engine/render/sky_material.h"

namespace hauler {

template <>
struct FieldCodec<std::shared_ptr<SkyMaterial>> {
  static void read(const nlohmann::json& j, LoadContext& ctx, std::shared_ptr<SkyMaterial>& out) {
    if (j.is_null()) {
      out.reset();
      return;
    }
    auto preset = [](const std::string& name) {
      if (name == "highway") return SkyMaterial::highway();
      if (name == "desert") return SkyMaterial::desert();
      throw SceneDataError("unknown sky preset '" + name + "' (expected \"highway\" or \"desert\")");
    };
    if (j.is_string()) {
      out = preset(j.get<std::string>());
      return;
    }
    if (!j.is_object()) throw SceneDataError("expected a sky preset name or an object");
    // The preset is applied before the loop, so its place among the keys does not matter. Each
    // call makes a new material, so the changes below do not reach other skies.
    out = preset(j.value("preset", std::string("highway")));
    for (const auto& [key, v] : j.items()) {
      // Already used above; without this skip it would end in the unknown-property error.
      if (key == "preset") continue;
      if (key == "topColor")
        FieldCodec<Color>::read(v, ctx, out->topColor);
      else if (key == "horizonColor")
        FieldCodec<Color>::read(v, ctx, out->horizonColor);
      else if (key == "bottomColor")
        FieldCodec<Color>::read(v, ctx, out->bottomColor);
      else if (key == "sunDisc")
        FieldCodec<bool>::read(v, ctx, out->sunDisc);
      else if (key == "sunSize")
        FieldCodec<float>::read(v, ctx, out->sunSize);
      else
        throw SceneDataError("unknown sky property '" + key + "'");
    }
  }
};

}  // namespace hauler
