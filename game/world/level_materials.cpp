/*
 * Makes the materials of the level's surfaces and hands them out from a table kept per engine. The
 * colour, glow, painted and textured makers choose a key and a recipe, and sharedMaterial runs the
 * recipe just when the key is missing. paintOf goes the other way and packs a simple material into
 * vertex bytes for meshes drawn with paintedMaterial.
 */
#include "game/world/level_materials.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/render/render_assets.h"

namespace hauler {

namespace {
std::string colorKey(const char* kind, Color c, float extra) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "hauler/%s/%.3f,%.3f,%.3f,%.3f/%.2f", kind, c.r, c.g, c.b, c.a, extra);
  return buf;
}
}  // namespace

// The key alone decides what comes back: on a hit `make` is not run. Whatever varies between two
// materials must therefore be in the key, and a change to the returned object reaches everyone who
// holds it.
std::shared_ptr<Material> sharedMaterial(Engine& engine, const std::string& key,
                                         const std::function<Material()>& make) {
  auto& table = RenderAssets::of(engine).materials;
  auto it = table.find(key);
  if (it != table.end()) return it->second;
  auto m = std::make_shared<Material>(make());
  table.emplace(key, m);
  return m;
}

std::shared_ptr<Material> colorMaterial(Engine& engine, Color color, float specular) {
  return sharedMaterial(engine, colorKey("color", color, specular), [&] {
    Material m;
    m.color = color;
    m.specular = specular;
    return m;
  });
}

std::shared_ptr<Material> glowMaterial(Engine& engine, Color color) {
  return sharedMaterial(engine, colorKey("glow", color, 0), [&] {
    Material m;
    m.color = color;
    m.emission = {color.r * 0.8f, color.g * 0.8f, color.b * 0.8f, 1};
    m.specular = 0;
    return m;
  });
}

std::shared_ptr<Material> paintedMaterial(Engine& engine) {
  return sharedMaterial(engine, "hauler/level/painted", [] {
    Material m;
    m.specular = 1;
    return m;
  });
}

namespace {
bool unitRange(float v) { return v >= 0 && v <= 1; }
bool unitRange(const Color& c) { return unitRange(c.r) && unitRange(c.g) && unitRange(c.b) && unitRange(c.a); }
// Rounds to nearest, so 0.5 gives 127.5 and then 128; the input must have passed unitRange, or it
// would not fit the byte.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(v * 255.0f)); }
}  // namespace

std::optional<VertexPaint> paintOf(const Material& m) {
  if (m.mainTexture || m.unlit || m.blends()) return std::nullopt;
  if (!unitRange(m.color) || !unitRange(m.emission) || !unitRange(m.specular)) return std::nullopt;
  return VertexPaint{toByte(m.color.r),    toByte(m.color.g),    toByte(m.color.b),    toByte(m.color.a),
                     toByte(m.emission.r), toByte(m.emission.g), toByte(m.emission.b), toByte(m.specular)};
}

std::shared_ptr<Material> texturedMaterial(Engine& engine, const std::string& key, Color tint,
                                           const std::function<std::shared_ptr<Texture>()>& texture, Vec2 scale) {
  return sharedMaterial(engine, key, [&] {
    Material m;
    m.color = tint;
    m.mainTexture = texture();
    m.mainTextureScale = scale;
    m.specular = 0.05f;
    return m;
  });
}

}  // namespace hauler
