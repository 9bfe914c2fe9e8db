#pragma once
// Everything a level builder places, computed from a LevelDescription without touching the
// engine: road strips, ground patches beside them, trigger boxes, the trailer and its cargo,
// and the places of the world actors. All positions are world positions (metres, y up);
// yaw angles are degrees about +Y as in route.h.
//
// Heights: the ground's top is at y = kGroundTop and every paved surface's top at
// y = kRoadTop, a little higher, so that nothing resting on a road touches the ground.
// The player drives on the right: the truck's lane is `laneOffset()` to the right of the
// centre line, oncoming traffic the same distance to the left.
#include <vector>

#include "engine/core/math.h"
#include "game/world/level_description.h"
#include "game/world/route.h"

namespace hauler {

inline constexpr float kGroundTop = 0.0f;
inline constexpr float kRoadTop = 0.1f;
/// Least horizontal distance between a ground patch and any paved surface.
inline constexpr float kGroundGap = 0.2f;

inline constexpr float kTrailerLength = 12.0f;
inline constexpr float kTrailerWidth = 2.5f;
/// Height of the trailer's deck above the trailer's origin (which sits on the road).
inline constexpr float kTrailerDeckHeight = 1.4f;
inline constexpr float kTrainCarLength = 14.0f;

struct Pose {
  Vec3 position{0, 0, 0};
  float yawDeg = 0;
  Quat rotation() const;
  Vec3 forward() const;
  Vec3 right() const;
  /// World position of a point given in this pose's frame.
  Vec3 transformPoint(const Vec3& local) const;
};

/// A box-shaped volume: an object at `pose` carrying a box of `size` centred at `center`
/// (in the object's frame), as a BoxCollider describes it.
struct PlacedBox {
  Pose pose;
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};
  /// Whether a world point lies inside the box.
  bool contains(const Vec3& world) const;
};

enum class StripKind { Road, SideRoad, Rail };

/// A paved band of `width` along a centre polyline, its top at kRoadTop.
struct Strip {
  StripKind kind = StripKind::Road;
  std::vector<Vec3> centre;
  float width = 10;
};

/// An axis-aligned rectangle of ground, its top at kGroundTop; x and y of min/max are world x and z.
struct GroundPatch {
  Vec2 min{0, 0};
  Vec2 max{0, 0};
};

struct CargoPlace {
  Vec3 local{0, 0, 0};  ///< centre of the body in the trailer's frame
  Vec3 size{1, 1, 1};
  float mass = 100;
};

struct PassengerPlace {
  Vec3 standAt{0, 0, 0};
  Vec3 target{0, 0, 0};  ///< where they walk to when the truck arrives
};

struct TrafficLightPlace {
  TrafficLightSpot light;
  Pose pole;           ///< at the right roadside, facing the oncoming truck
  PlacedBox stopLine;  ///< across the truck's lane, flat on the road
};

/// A path for traffic cars. Closed paths run back to their first point.
struct TrafficPath {
  std::vector<Vec3> points;
  bool closed = false;
  int cars = 1;
  float speedKmh = 30;
};

struct RailwayPlace {
  RailwayCrossing crossing;
  Vec3 junction{0, 0, 0};        ///< where the track crosses the road's centre line
  Vec3 trackDirection{1, 0, 0};  ///< the direction the train travels
  Pose trainStart;               ///< the front of the waiting train, facing trackDirection
  float trainLength = 0;
  Vec3 velocity{0, 0, 0};  ///< world units per second
  PlacedBox trigger;       ///< across the road; the truck entering it starts the train
  PlacedBox stopMarker;    ///< on the track beyond the road; the train stops 5 s after reaching it
  /// Seconds from the start of the train until its last car has left the road.
  float clearSeconds = 0;
};

class LevelLayout {
 public:
  explicit LevelLayout(const LevelDescription& level);

  const Route& route() const { return route_; }
  float roadWidth() const { return roadWidth_; }
  /// Lateral offset of the truck's lane centre from the road's centre line.
  float laneOffset() const { return roadWidth_ * 0.25f; }
  LevelTheme theme() const { return theme_; }
  bool night() const { return lighting_ == LevelLighting::Night; }

  /// strips()[0] is the level's own road; side roads and railway tracks follow.
  const std::vector<Strip>& strips() const { return strips_; }
  /// Extra paved areas: the yard where the trailer waits.
  const std::vector<PlacedBox>& pads() const { return pads_; }
  const std::vector<GroundPatch>& ground() const { return ground_; }
  /// World x/z bounds of everything built, ground included.
  Vec2 boundsMin() const { return boundsMin_; }
  Vec2 boundsMax() const { return boundsMax_; }

  /// Where the truck stands at the beginning, on its lane facing along the route.
  const Pose& start() const { return start_; }
  /// The pickup bay on the truck's lane: the whole marked area is the trigger.
  const PlacedBox& pickupTrigger() const { return pickup_; }
  /// The waiting trailer in the yard beside the pickup, facing along the route.
  const Pose& trailerPark() const { return trailerPark_; }
  const std::vector<CargoPlace>& cargo() const { return cargo_; }
  const std::vector<PassengerPlace>& passengers() const { return passengers_; }
  /// Save point triggers; each pose is the respawn pose on the truck's lane and the box
  /// spans the whole road.
  const std::vector<PlacedBox>& savePoints() const { return savePoints_; }
  /// The floating sign of a save point, in the save point's frame.
  static Vec3 saveSignLocal(float roadWidth);
  const PlacedBox& finish() const { return finish_; }

  const std::vector<TrafficLightPlace>& trafficLights() const { return lights_; }
  const std::vector<TrafficPath>& trafficPaths() const { return traffic_; }
  const std::vector<RailwayPlace>& railways() const { return railways_; }

 private:
  Pose lanePose(float s) const;
  PlacedBox acrossRoad(float s, float height, float depth) const;
  void placeCargo(const CargoLoad& load);
  void addCrossRoad(const CrossRoad& c);
  void addRailway(const RailwayCrossing& r);
  void buildGround();

  Route route_;
  float roadWidth_;
  LevelTheme theme_;
  LevelLighting lighting_;
  std::vector<Strip> strips_;
  std::vector<PlacedBox> pads_;
  std::vector<GroundPatch> ground_;
  Vec2 boundsMin_{0, 0}, boundsMax_{0, 0};
  Pose start_;
  PlacedBox pickup_;
  Pose trailerPark_;
  std::vector<CargoPlace> cargo_;
  std::vector<PassengerPlace> passengers_;
  std::vector<PlacedBox> savePoints_;
  PlacedBox finish_;
  std::vector<TrafficLightPlace> lights_;
  std::vector<TrafficPath> traffic_;
  std::vector<RailwayPlace> railways_;
};

}  // namespace hauler
