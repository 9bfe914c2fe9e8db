#pragma once
// Builds scene objects from JSON scene files under the data folder.
//
// A scene file holds {"objects": [object, ...]}; an object is
//   {"name": "Truck", "tag": "Player", "layer": 8, "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//    "prefab": "trucks/truck0.json",           (optional: start from the object in that file)
//    "components": [{"type": "Rigidbody", "enabled": true, "mass": 1200, ...}],
//    "children": [object, ...]}
// Component fields are those registered in ComponentRegistry. Object references are paths:
// "Canvas/PausePage" from the top of the scene, or "./Wheels/FL" from the top of the file the
// reference is written in (so a prefab can point inside itself).
//
// Objects are built hidden, fields and references are filled in, and only then are the top
// objects put into the scene, so every awake sees a complete scene.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/scene_manager.h"

namespace hauler {

class Engine;
class GameObject;

/// A scene file that cannot be used; the message names the file, the object and the field.
class SceneLoadError : public SceneBuildError {
 public:
  using SceneBuildError::SceneBuildError;
};

class SceneLoader {
 public:
  explicit SceneLoader(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}

  /// Builds data/scenes/<sceneName>.json into the engine's current scene.
  void loadScene(Engine& engine, const std::string& sceneName) const;
  /// Builds the objects of any scene file (path relative to the data folder).
  void loadFile(Engine& engine, const std::string& relativePath) const;
  /// Builds the object of a prefab file (path relative to the data folder) under `parent`.
  GameObject& instantiate(Engine& engine, const std::string& relativePath, GameObject* parent) const;
  /// Builds objects from an already-parsed document; `fileLabel` names it in errors.
  void loadDocument(Engine& engine, const nlohmann::json& doc, const std::string& fileLabel) const;

  const std::filesystem::path& dataDir() const { return dataDir_; }

 private:
  std::filesystem::path dataDir_;
};

}  // namespace hauler
