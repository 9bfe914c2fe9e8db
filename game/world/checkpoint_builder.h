#pragma once
// The marks along a level's way: the save points with their floating signs, the finish with
// its arch, and the arrows painted from the pickup to the finish.
//
// Children of the level root:
//   SavePoints/SavePointCollider  one per save point: BoxCollider trigger + SavePoint, with
//                                 SignMount/Sign (the floating sign that bobs and fades)
//   Finish       the finish trigger tagged "LC"
//   FinishArch   its arch, always visible
//   RouteArrows  arrows on the truck's lane, shown from the pickup on
#include "game/world/level_description.h"
#include "game/world/level_layout.h"

namespace hauler {

class Engine;
class GameObject;

void buildSavePoints(Engine& engine, GameObject& root, const LevelLayout& layout);
/// Returns the finish trigger.
GameObject& buildFinish(Engine& engine, GameObject& root, const LevelLayout& layout);
/// Returns the arrows' object (empty when the way is too short for any).
GameObject& buildRouteArrows(Engine& engine, GameObject& root, const LevelDescription& level,
                             const LevelLayout& layout);

}  // namespace hauler
