#pragma once
// Named render assets shared within one engine: materials and render textures that scene
// files refer to by name, and textures loaded from files (loaded once).
#include <map>
#include <memory>
#include <string>

#include "engine/core/subsystem.h"

namespace hauler {

class Engine;
struct Material;
class RenderTexture;
class Texture;

class RenderAssets : public Subsystem {
 public:
  /// The engine's asset table, added when missing (call outside subsystem hooks).
  static RenderAssets& of(Engine& engine);

  std::map<std::string, std::shared_ptr<Material>> materials;
  std::map<std::string, std::shared_ptr<RenderTexture>> renderTextures;
  std::map<std::string, std::shared_ptr<Texture>> textures;
};

}  // namespace hauler
