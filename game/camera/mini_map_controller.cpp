#include "game/camera/mini_map_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/camera/ui_copy.h"
#include "game/level/game_manager.h"

namespace hauler {

void MiniMapController::RegisterMapObject(GameObject& owner, const GameObject& image) {
  GameObject& icon = copyUiElement(image);
  icon.setActive(false);  // placed and shown by the first DrawMapIcons that has it in range
  mapObjects.items.emplace_back(icon.ref(), owner.ref());
}

void MiniMapController::RemoveMapObject(const GameObject& owner) {
  // Records whose owner has already gone are dropped with it, so no icon is left behind.
  auto gone = [&](const MapObject& m) { return m.owner() == &owner || !m.owner(); };
  auto& items = mapObjects.items;
  for (const MapObject& m : items) {
    GameObject* icon = m.icon();
    if (!gone(m) || !icon) continue;
    // The picture goes; the object that carried it stays, empty.
    icon->setActive(false);
    std::vector<Graphic*> graphics;
    icon->getComponentsInChildren(graphics, true);
    for (Graphic* g : graphics) icon->engine().destroy(*g);
  }
  std::erase_if(items, gone);
}

void MiniMapController::start() {
  invoke("SetPlayer", 0, [this] { SetPlayer(); });
}

void MiniMapController::SetPlayer() {
  if (auto* gm = GameManager::_instance.get()) playerPos = gm->myTruck;
}

void MiniMapController::update() {
  if (playerPos.get()) DrawMapIcons();
}

void MiniMapController::DrawMapIcons() {
  GameObject* truck = playerPos.get();
  const Camera* cam = mapCamera.get();
  if (!truck || !cam) return;
  const Vec3 me = truck->transform().position();
  for (const MapObject& m : mapObjects.items) {
    GameObject* icon = m.icon();
    GameObject* owner = m.owner();
    if (!icon || !owner) continue;
    const Vec3 at = owner->transform().position();
    // The range is measured on world x and y, leaving z out.
    const bool inRange = std::hypot(at.x - me.x, at.y - me.y) <= kIconRange;
    icon->setActive(inRange);
    if (inRange) placeIcon(*icon, *owner, *cam);
  }
}

void MiniMapController::placeIcon(GameObject& icon, const GameObject& owner, const Camera& cam) {
  const Vec3 v = cam.worldToViewportPoint(owner.transform().position());
  if (icon.parent() != gameObject()) icon.setParent(gameObject(), false);
  auto* panel = gameObject()->getComponent<RectTransform>();
  auto* rt = icon.getComponent<RectTransform>();
  if (!panel || !rt) return;
  // In the panel's own frame (origin at its bottom-left corner), clamped to its edges.
  const UiRect r = panel->rect();
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->anchoredPosition = {std::clamp(v.x * r.size.x, 0.0f, r.size.x), std::clamp(v.y * r.size.y, 0.0f, r.size.y)};
}

void MakeMapObject::start() {
  if (GameObject* tmpl = image.get()) MiniMapController::RegisterMapObject(*gameObject(), *tmpl);
}

void MakeMapObject::onDestroy() { MiniMapController::RemoveMapObject(*gameObject()); }

}  // namespace hauler
