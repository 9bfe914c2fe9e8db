/*
 * Gives the level's points of interest a MakeMapObject carrying their template icon; that
 * component's own start then registers the icon with the minimap. Absent managers and objects are
 * passed over.
 */
#include "game/camera/level_map_marks.h"

#include <vector>

#include "engine/core/game_object.h"
#include "game/camera/mini_map_controller.h"
#include "game/level/game_manager.h"
#include "game/level/level_data.h"
#include "game/level/save_point.h"
#include "game/level/trailer_trigger.h"

namespace hauler {

void LevelMapMarks::start() {
  if (auto* trigger = TrailerTrigger::_instance.get()) {
    // With no trailer set, the trigger's own object carries the mark.
    GameObject* trailer = trigger->truckTrailer.get();
    mark(trailer ? trailer : trigger->gameObject(), trailerIcon);
  }
  auto* gm = GameManager::_instance.get();
  if (GameObject* level = gm ? gm->myLevel.get() : nullptr) {
    std::vector<SavePoint*> points;
    level->getComponentsInChildren(points, true);
    for (SavePoint* p : points) mark(p->gameObject(), savePointIcon);
  }
  if (auto* data = LevelData::_instance.get()) mark(data->levelCompleteCollider.get(), finishIcon);
}

void LevelMapMarks::mark(GameObject* obj, const Ref<GameObject>& icon) {
  // An object that already has a MakeMapObject keeps it, so the first mark wins.
  if (!obj || !icon.get() || obj->getComponent<MakeMapObject>()) return;
  obj->addComponent<MakeMapObject>().image = icon;
}

}  // namespace hauler
