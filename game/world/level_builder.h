#pragma once
// Builds a level's objects under its own object, once, when the object first wakes up: the
// roads, the ground beside them, the trailer and its cargo, the pickup, the save points, the
// finish and places for the world actors, from data/levels/levelNN.json through LevelLayout.
//
// Put it first on the level root, with LevelData second: the builder fills LevelData
// (initPos, timeToReach, levelCompleteCollider, directionObj) before LevelData wakes up and
// takes its copy of the time limit. A SavePointHandler is added to the root when it has none.
//
// Children of the root, by name (findChild paths):
//   Road              the level's road: MeshRenderer + static MeshCollider (the kerb strip under
//                     the edges is part of it); SideRoad<i>, Track<i> likewise for side roads and
//                     railway beds; Yard: the paved place where the trailer waits
//   Ground/Ground<i>  large meshes with MeshColliders beside the paved surfaces, tagged "Ground"
//   StartPoint        where the truck starts (LevelData::initPos)
//   Pickup            the pickup trigger: BoxCollider trigger, a marker MeshRenderer,
//                     TrailerTrigger and TrailerCoupler
//   Trailer           Rigidbody (kinematic until coupled), VehicleTrailer with a HitchJoint,
//                     Deck and Frame colliders, Wheels/Wheel<i> visuals, Cargo<i> bodies
//                     (Rigidbody kinematic until the pickup goes live, BoxCollider, LF)
//   Passenger<i>      Passengers walking to the truck at the pickup
//   SavePoints/SavePointCollider   one per save point: BoxCollider trigger + SavePoint, with
//                     SignMount/Sign (the floating sign that bobs and fades)
//   Finish            the finish trigger tagged "LC" (LevelData::levelCompleteCollider)
//   FinishArch        its arch, always visible
//   RouteArrows       arrows painted along the road, shown from the pickup on (directionObj)
//   Actors/TrafficLight<i>   at the right roadside facing the truck; child StopLine (a box
//                     across the truck's lane, no collider)
//   Actors/TrafficPath<i>    at the first point of traffic path i; the points are in
//                     layout()->trafficPaths()[i]
//   Actors/Railway<i> at the junction; children TrainStart (front of the waiting train, facing
//                     the way it goes), TrainTrigger (trigger tagged "TrainTrigger") and
//                     TrainCube (trigger on the track beyond the road, tagged "TrainCube")
//   Scenery           static props merged by material (trees, rails, buildings / cacti, rocks, mesas)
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
  void buildSurfaces();
  void buildGround();
  void buildPickup();
  void buildSavePoints();
  void buildFinish();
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
