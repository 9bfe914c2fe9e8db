/*
 * Turns a scene's JSON into render objects and tells the component registry which scene fields set
 * which members of mesh renderers, cameras and lights. The readers start from defaults, let the
 * helpers overwrite only what the data names, and turn a RenderError from building a mesh, texture
 * or render texture into a SceneDataError. Materials, render textures and loaded texture files go
 * through caches in the engine's RenderAssets, so a later read can return an object an earlier one
 * made. Reading thus depends on order: the first description under a name decides what that name
 * means.
 */
#include "engine/render/render_components.h"

#include <filesystem>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_texture.h"
#include "engine/render/sky_material.h"

namespace hauler {

// Looks for the store before adding one, so the readers of one engine all meet the same caches.
RenderAssets& RenderAssets::of(Engine& engine) {
  if (auto* a = engine.get<RenderAssets>()) return *a;
  return engine.addSubsystem<RenderAssets>();
}

namespace {

// Leaves `out` untouched when the key is absent, so whatever the caller put there is the default.
// An error gains the key as a prefix, which tells the scene's author which entry is wrong.
template <class T>
void optional(const nlohmann::json& j, const char* key, LoadContext& ctx, T& out) {
  if (!j.contains(key)) return;
  try {
    FieldCodec<T>::read(j[key], ctx, out);
  } catch (const SceneDataError& e) {
    throw SceneDataError(std::string("'") + key + "': " + e.what());
  }
}

// The by-value counterpart of optional, for arguments passed straight to a builder. Callers that
// need an int cast the result, which drops the fraction: 24.9 segments become 24.
float number(const nlohmann::json& j, const char* key, float fallback) {
  if (!j.contains(key)) return fallback;
  try {
    return checkedNumber<float>(j[key]);
  } catch (const SceneDataError& e) {
    throw SceneDataError(std::string("'") + key + "': " + e.what());
  }
}

void requireObject(const nlohmann::json& j, const char* what) {
  if (!j.is_object()) throw SceneDataError(std::string("expected a ") + what + " description object");
}

// Built-in names are tried first, so a file called just "road" in the data directory is never
// reached. Any other name is a path under that directory.
std::shared_ptr<Texture> readTexture(const std::string& name, LoadContext& ctx) {
  if (name == "checker") return textures::checker(64, 8, {0.9f, 0.9f, 0.9f, 1}, {0.3f, 0.3f, 0.3f, 1});
  if (name == "stripes") return textures::stripes(64, 4, {1, 1, 1, 1}, {0.1f, 0.1f, 0.1f, 1});
  if (name == "road") return textures::roadMarkings(128, 256);
  if (name == "noise") return textures::noise(128, {0.8f, 0.8f, 0.8f, 1}, 0.2f, 1);
  auto& cache = RenderAssets::of(ctx.engine()).textures;
  const std::string path = (std::filesystem::path(ctx.dataDir()) / name).string();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  try {
    auto tex = Texture::load(path);
    // Stored only once the load has succeeded; after a failure the next read of this path tries
    // the file again.
    cache[path] = tex;
    return tex;
  } catch (const RenderError& e) {
    // A misspelt built-in name ends up here as a file that cannot be loaded, hence the list of
    // names in the message.
    throw SceneDataError(std::string("texture: ") + e.what() + " (built-in names: checker, stripes, road, noise)");
  }
}

}  // namespace

void FieldCodec<std::shared_ptr<Mesh>>::read(const nlohmann::json& j, LoadContext& ctx, std::shared_ptr<Mesh>& out) {
  requireObject(j, "mesh");
  if (!j.contains("shape") || !j["shape"].is_string()) throw SceneDataError("mesh needs a \"shape\" name");
  const std::string shape = j["shape"].get<std::string>();
  try {
    if (shape == "box") {
      Vec3 size{1, 1, 1};
      optional(j, "size", ctx, size);
      out = meshes::box(size);
    } else if (shape == "cylinder") {
      out = meshes::cylinder(number(j, "radius", 0.5f), number(j, "height", 1.0f),
                             static_cast<int>(number(j, "segments", 24)));
    } else if (shape == "sphere") {
      out = meshes::sphere(number(j, "radius", 0.5f), static_cast<int>(number(j, "rings", 12)),
                           static_cast<int>(number(j, "segments", 24)));
    } else if (shape == "plane") {
      Vec2 size{10, 10}, tiling{1, 1};
      optional(j, "size", ctx, size);
      optional(j, "tiling", ctx, tiling);
      out = meshes::plane(size, tiling);
    } else if (shape == "wedge") {
      Vec3 size{1, 1, 1};
      optional(j, "size", ctx, size);
      out = meshes::wedge(size);
    } else if (shape == "road") {
      // Without a "route" the list stays empty and goes to roadStrip as it is.
      std::vector<Vec3> route;
      optional(j, "route", ctx, route);
      out = meshes::roadStrip(route, number(j, "width", 8.0f), number(j, "uvLength", 10.0f));
    } else {
      throw SceneDataError("unknown mesh shape '" + shape + "' (box, cylinder, sphere, plane, wedge, road)");
    }
  } catch (const RenderError& e) {
    // Converted because the helpers that prefix a key name catch only SceneDataError.
    throw SceneDataError(std::string(shape) + " mesh: " + e.what());
  }
}

void FieldCodec<std::shared_ptr<Material>>::read(const nlohmann::json& j, LoadContext& ctx,
                                                 std::shared_ptr<Material>& out) {
  requireObject(j, "material");
  std::string name;
  optional(j, "name", ctx, name);
  auto& shared = RenderAssets::of(ctx.engine()).materials;
  if (!name.empty()) {
    if (auto it = shared.find(name); it != shared.end()) {
      // The rest of the description is neither applied nor checked: if "paint" was first read as
      // red, a later "paint" with a blue colour still yields the red material.
      out = it->second;
      return;
    }
  }
  auto m = std::make_shared<Material>();
  optional(j, "color", ctx, m->color);
  optional(j, "tiling", ctx, m->mainTextureScale);
  optional(j, "offset", ctx, m->mainTextureOffset);
  optional(j, "emission", ctx, m->emission);
  optional(j, "transparent", ctx, m->transparent);
  optional(j, "unlit", ctx, m->unlit);
  optional(j, "specular", ctx, m->specular);
  if (j.contains("texture")) {
    if (!j["texture"].is_string()) throw SceneDataError("'texture' must be a name or a file path");
    m->mainTexture = readTexture(j["texture"].get<std::string>(), ctx);
  }
  // Registered after every field has been read, so a description that throws leaves no half-filled
  // material under its name. It must also come before the move below, which empties `m`.
  if (!name.empty()) shared[name] = m;
  out = std::move(m);
}

void FieldCodec<std::shared_ptr<SkyMaterial>>::read(const nlohmann::json& j, LoadContext& ctx,
                                                    std::shared_ptr<SkyMaterial>& out) {
  requireObject(j, "sky");
  // The preset has to be settled first, since choosing it replaces `out` and would discard any
  // override already written.
  std::string preset = "highway";
  optional(j, "preset", ctx, preset);
  if (preset == "highway") {
    out = SkyMaterial::highway();
  } else if (preset == "desert") {
    out = SkyMaterial::desert();
  } else {
    throw SceneDataError("unknown sky preset '" + preset + "' (highway, desert)");
  }
  optional(j, "topColor", ctx, out->topColor);
  optional(j, "horizonColor", ctx, out->horizonColor);
  optional(j, "bottomColor", ctx, out->bottomColor);
  optional(j, "gradientPower", ctx, out->gradientPower);
  optional(j, "sunDisc", ctx, out->sunDisc);
  optional(j, "sunColor", ctx, out->sunColor);
  optional(j, "sunSize", ctx, out->sunSize);
  if (j.contains("texture")) {
    if (!j["texture"].is_string()) throw SceneDataError("'texture' must be a name or a file path");
    out->texture = readTexture(j["texture"].get<std::string>(), ctx);
  }
}

void FieldCodec<std::shared_ptr<RenderTexture>>::read(const nlohmann::json& j, LoadContext& ctx,
                                                      std::shared_ptr<RenderTexture>& out) {
  if (j.is_null()) {
    // An explicit null clears the target, and a camera without one draws to the window.
    out.reset();
    return;
  }
  requireObject(j, "render texture");
  std::string name;
  optional(j, "name", ctx, name);
  auto& shared = RenderAssets::of(ctx.engine()).renderTextures;
  if (!name.empty())
    if (auto it = shared.find(name); it != shared.end()) {
      // The existing texture keeps its size; a different width or height given here is ignored.
      out = it->second;
      return;
    }
  const float w = number(j, "width", 256), h = number(j, "height", 256);
  try {
    // The constructor accepts 1 to 8192 a side, checked after the fraction is dropped: 0.5 becomes
    // 0 and is refused. When it throws, `out` keeps its former value and no name is registered.
    out = std::make_shared<RenderTexture>(static_cast<int>(w), static_cast<int>(h));
  } catch (const RenderError& e) {
    throw SceneDataError(e.what());
  }
  if (!name.empty()) shared[name] = out;
}

// Plain members are bound by pointer; a property goes through a setter where a value must be
// checked, converted or handed to a method.
void registerRenderComponents(ComponentRegistry& registry) {
  registry.add<MeshRenderer>("MeshRenderer")
      .field("mesh", &MeshRenderer::mesh)
      .field("castShadows", &MeshRenderer::castShadows)
      .property<std::shared_ptr<Material>>(
          "material", [](MeshRenderer& r, const std::shared_ptr<Material>& m) { r.setSharedMaterial(m); });
  registry.add<Camera>("Camera")
      .field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("depth", &Camera::depth)
      .field("clearFlags", &Camera::clearFlags)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("cullingMask", &Camera::cullingMask)
      .field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize)
      .field("targetTexture", &Camera::targetTexture)
      .property<int>("drawInterval",
                     [](Camera& c, const int& n) {
                       // The interval means one frame in n, so zero or a negative number has no
                       // meaning.
                       if (n < 1) throw SceneDataError("drawInterval must be 1 or more");
                       c.drawInterval = n;
                     })
      .field("drawPhase", &Camera::drawPhase)
      .field("shownBy", &Camera::shownBy)
      .property<std::vector<float>>("layerCullDistances",
                                    [](Camera& c, const std::vector<float>& d) {
                                      // Keeps the copy below inside the fixed-size array.
                                      if (d.size() > Camera::kLayerCount)
                                        throw SceneDataError("at most 32 layer cull distances");
                                      // Cleared first so that a short list leaves no old distances
                                      // behind: [50, 80] sets layers 0 and 1 and puts the others
                                      // at 0.
                                      c.layerCullDistances.fill(0);
                                      std::copy(d.begin(), d.end(), c.layerCullDistances.begin());
                                    })
      .property<std::vector<float>>("viewport", [](Camera& c, const std::vector<float>& v) {
        if (v.size() != 4) throw SceneDataError("viewport is [x, y, width, height]");
        // Fractions of the target, measured from its bottom-left corner. The renderer multiplies
        // them by the target's size, so [0.5, 0, 0.5, 1] on 1280x720 covers the right half,
        // 640x720 pixels from x = 640.
        c.viewport = {v[0], v[1], v[2], v[3]};
      });
  // The renderer takes the first active light in its list as the sun; if that one has "shadows"
  // off, no shadow map is drawn, whatever the other lights say.
  registry.add<Light>("Light")
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("shadows", &Light::shadows);
}

}  // namespace hauler
