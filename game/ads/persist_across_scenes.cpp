/*
 * Asks the engine to keep this object across scene loads; an object with a parent only gets a
 * warning.
 */
#include "game/ads/persist_across_scenes.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace hauler {

void PersistAcrossScenes::awake() {
  GameObject* o = gameObject();
  if (o->parent()) {
    logWarning("PersistAcrossScenes on '", o->path(), "' does nothing: only a top object can outlive its scene");
    return;
  }
  engine().markPersistent(*o);
}

}  // namespace hauler
