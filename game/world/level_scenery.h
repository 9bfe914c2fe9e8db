#pragma once
// The static props that give each theme its look, merged by square of ground (see prop_set.h): trees,
// guard rails and box buildings beside highways; cacti, rocks, marker posts and mesas in the
// desert; crossing signs at railways. Props keep clear of every paved surface. The same level
// number always gives the same scenery.
#include "game/world/level_layout.h"

namespace hauler {

class Engine;
class GameObject;

/// Adds the scenery of `layout` as children of `parent`.
void addScenery(Engine& engine, GameObject& parent, const LevelLayout& layout, int seed);
/// Adds the rails and sleepers of a railway bed whose top is at `top` as a child of `track`.
void addRails(Engine& engine, GameObject& track, const Strip& strip, float top);

}  // namespace hauler
