#pragma once
// The minimap panel: keeps the list of world objects marked for the map and, every frame,
// places each one's icon where the map camera sees its owner, pinned to the panel's edge when
// the owner is outside the map, and switched off when the owner is more than 20 units from
// the truck (measured on world x and y).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/ref.h"

namespace hauler {

class Camera;
class GameObject;

/// One marked object and its icon on the panel (the record owns the icon's picture).
class MapObject {
 public:
  MapObject(Ref<GameObject> icon, Ref<GameObject> owner) : icon_(std::move(icon)), owner_(std::move(owner)) {}
  GameObject* icon() const { return icon_.get(); }
  void setIcon(Ref<GameObject> icon) { icon_ = std::move(icon); }
  GameObject* owner() const { return owner_.get(); }
  void setOwner(Ref<GameObject> owner) { owner_ = std::move(owner); }

 private:
  Ref<GameObject> icon_;
  Ref<GameObject> owner_;
};

/// The marked objects of the running scene, in registration order; lives for the run and is
/// emptied with the static instances between tests.
class MapObjectList final : public InstanceSlotBase {
 public:
  std::vector<MapObject> items;
  void reset() override { items.clear(); }
};

class MiniMapController : public Component {
 public:
  static constexpr float kIconRange = 20;
  static inline MapObjectList mapObjects;

  /// The truck; empty until SetPlayer has run.
  Ref<GameObject> playerPos;
  Ref<Camera> mapCamera;

  static void RegisterMapObject(GameObject& owner, const GameObject& image);
  static void RemoveMapObject(const GameObject& owner);

  void SetPlayer();
  void DrawMapIcons();

  void start() override;
  void update() override;

 private:
  void placeIcon(GameObject& icon, const GameObject& owner, const Camera& cam);
};

/// Marks its object for the minimap with a copy of the template icon.
class MakeMapObject : public Component {
 public:
  Ref<GameObject> image;
  void start() override;
  void onDestroy() override;
};

}  // namespace hauler
