#pragma once
// Builds a level's objects under its own object, once, when the object first wakes up: the
// roads, the ground beside them, the trailer and its cargo, the pickup, the save points, the
// finish and places for the world actors, from data/levels/levelNN.json through LevelLayout.
//
// Put it first on the level root, with LevelData second: the builder fills LevelData
// (initPos, timeToReach, levelCompleteCollider, directionObj) before LevelData wakes up and
// takes its copy of the time limit. A SavePointHandler is added to the root when it has none.
//
// What it builds, by concern (each file names the children it makes):
//   road_builder.h        Road, SideRoad<i>, Track<i>, Yard, Ground/Ground<i>
//   pickup_builder.h      Trailer with its cargo, Passenger<i>, Pickup
//   checkpoint_builder.h  SavePoints, Finish, FinishArch, RouteArrows
//   level_edges.h         Edges (road-end barriers, the fence, the far plain)
//   level_scenery.h       Scenery (static props merged by material)
//   the actor builders    Actors/TrafficLight<i>, Actors/TrafficPath<i>, Actors/Railway<i>, ...
// and StartPoint itself: where the truck starts (LevelData::initPos).
#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "game/world/level_description.h"
#include "game/world/level_layout.h"

namespace hauler {

class LevelBuilder : public Component {
 public:
  /// Scene data: the level number, read from data/levels/levelNN.json in the asset folder.
  int level = 1;
  /// When set, built from this instead of the file (tests and tools).
  std::optional<LevelDescription> description;

  /// Builds now unless already built; awake() calls it.
  void build();
  bool built() const { return layout_ != nullptr; }
  /// The level as built; null before the build or when the file could not be used.
  const LevelDescription* levelDescription() const { return desc_.get(); }
  const LevelLayout* layout() const { return layout_.get(); }

  void awake() override;

 private:
  bool readDescription();
  void buildStart();
  void buildActors();
  void buildScenery();
  void fillLevelData();

  std::unique_ptr<LevelDescription> desc_;
  std::unique_ptr<LevelLayout> layout_;
  GameObject* start_ = nullptr;
  GameObject* finish_ = nullptr;
  GameObject* arrows_ = nullptr;
};

}  // namespace hauler
