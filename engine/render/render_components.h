#pragma once
// Scene data for the render layer: the components "MeshRenderer", "Camera" and "Light",
// and readers for meshes, materials, skies and render textures.
//
//   mesh:     {"shape": "box", "size": [x, y, z]} | {"shape": "cylinder", "radius": r, "height": h}
//             | {"shape": "sphere", "radius": r} | {"shape": "plane", "size": [w, d], "tiling": [u, v]}
//             | {"shape": "wedge", "size": [x, y, z]}
//             | {"shape": "road", "route": [[x, y, z], ...], "width": w, "uvLength": l}
//   material: {"color": ..., "texture": "checker" | "stripes" | "road" | "noise" | "<file>.png",
//              "tiling": [u, v], "offset": [u, v], "emission": ..., "transparent": b, "unlit": b,
//              "specular": s, "name": "shared name"}
//   sky:      {"preset": "highway" | "desert"} with any SkyMaterial colour overriding it
//   target:   {"width": w, "height": h, "name": "shared name"}
// Materials and render textures with the same "name" in one engine are one shared object.
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/field_codec.h"

namespace hauler {

class ComponentRegistry;
class Mesh;
struct Material;
struct SkyMaterial;
class RenderTexture;

void registerRenderComponents(ComponentRegistry& registry);

template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
  static void read(const nlohmann::json& j, LoadContext& ctx, std::shared_ptr<Mesh>& out);
};
template <>
struct FieldCodec<std::shared_ptr<Material>> {
  static void read(const nlohmann::json& j, LoadContext& ctx, std::shared_ptr<Material>& out);
};
template <>
struct FieldCodec<std::shared_ptr<SkyMaterial>> {
  static void read(const nlohmann::json& j, LoadContext& ctx, std::shared_ptr<SkyMaterial>& out);
};
template <>
struct FieldCodec<std::shared_ptr<RenderTexture>> {
  static void read(const nlohmann::json& j, LoadContext& ctx, std::shared_ptr<RenderTexture>& out);
};

}  // namespace hauler
