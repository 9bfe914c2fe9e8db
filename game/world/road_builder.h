#pragma once
// The paved surfaces of a built level and the ground beside them.
//
// Children of the level root: Road (MeshRenderer + static MeshCollider, with its Kerb strip
// under the edges), SideRoad<i> and Track<i> likewise for side roads and railway beds, Yard
// for each paved pad, and Ground/Ground<i>: ground tiles that hold a truck back more than the
// road does. All of them are tagged "Ground": a failure sensor's body (a crate, the truck)
// touching any of them ends the attempt, on the road as on the grass.
#include <memory>

#include "game/world/level_layout.h"

namespace hauler {

class Engine;
class GameObject;
struct Material;

void buildRoads(Engine& engine, GameObject& root, const LevelLayout& layout);
void buildGround(Engine& engine, GameObject& root, const LevelLayout& layout);
/// The ground's material for a theme, shared with the plain beyond the level's edges.
std::shared_ptr<Material> groundMaterial(Engine& engine, LevelTheme theme);

}  // namespace hauler
