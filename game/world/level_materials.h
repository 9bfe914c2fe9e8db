#pragma once
// The shared materials of built levels and trucks. Each is made once per engine and kept in
// the engine's RenderAssets under a "hauler/..." name, so rebuilding a level (a retry) makes
// no new textures.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace hauler {

class Engine;

/// The material named `key`, made by `make` the first time it is asked for.
std::shared_ptr<Material> sharedMaterial(Engine& engine, const std::string& key, const std::function<Material()>& make);
/// A plain matte material of one colour, shared by colour.
std::shared_ptr<Material> colorMaterial(Engine& engine, Color color, float specular = 0.1f);
/// A colour that glows by itself (lamps, signs), shared by colour.
std::shared_ptr<Material> glowMaterial(Engine& engine, Color color);

/// The material of merged meshes whose vertices carry their colours: white, lit, with a full
/// highlight that each vertex scales.
std::shared_ptr<Material> paintedMaterial(Engine& engine);
/// `material` as paint on a vertex of such a mesh, if it is plain enough (one colour, lit,
/// opaque, untextured) to look the same that way.
std::optional<VertexPaint> paintOf(const Material& material);

class Texture;
/// A slightly shiny material showing the texture `texture` makes (made only the first time),
/// tinted and repeated `scale` times across its surface.
std::shared_ptr<Material> texturedMaterial(Engine& engine, const std::string& key, Color tint,
                                           const std::function<std::shared_ptr<Texture>()>& texture,
                                           Vec2 scale = {1, 1});

/// Colour from 0..255 channels.
constexpr Color rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

}  // namespace hauler
