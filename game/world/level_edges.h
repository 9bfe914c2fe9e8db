#pragma once
// The edges of a built level, so that no truck can leave the world and the world does not
// visibly end: a closed barrier across each end of the level's road, a fence round the ground
// that a truck can drive on, and a far plain without collision under and beyond it all,
// reaching past the fog.
//
// Children of the level root: Edges/RoadEnd0, Edges/RoadEnd1 (striped barriers with box
// colliders), Edges/Fence (posts and rails, one box collider per side), Edges/FarGround.
// None of them is tagged "Ground": running into a barrier stops the truck without ending the
// attempt.
#include <memory>

#include "game/world/level_layout.h"

namespace hauler {

class Engine;
class GameObject;
struct Material;

/// The fence stands this far inside the ground's outer bounds.
inline constexpr float kFenceInset = 4.0f;
/// The far plain reaches this far beyond the ground, past where the fog hides everything.
inline constexpr float kFarGroundReach = 700.0f;

void addLevelEdges(Engine& engine, GameObject& root, const LevelLayout& layout, std::shared_ptr<Material> ground);

}  // namespace hauler
