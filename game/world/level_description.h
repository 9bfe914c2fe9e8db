#pragma once
// The compact description of one level as stored in data/levels/levelNN.json: the route as
// driving instructions, the time limit and reward, and the places of everything along it.
// Places are distances in metres along the route's centre line (see route.h).
//
// File format (all distances in metres, angles in degrees, speeds as named):
//   number, name, theme ("highway" | "desert"), lighting ("day" | "night", default day),
//   timeLimit (s), reward (coins), roadWidth,
//   route { origin [x, z], heading, segments [ {"straight": m} | {"right"|"left": deg, "radius": m} ] },
//   start, pickup, savePoints [..], finish,
//   cargo { count, size [x, y, z], mass (kg) }, passengers (count),
//   trafficLights [ { at, kind ("redGreen" | "flashing"), phaseSeconds, startRed } ],
//   trafficLanes  [ { from, to, direction ("oncoming" | "ahead"), cars, speedKmh } ],
//   crossRoads    [ { at, angle, length, cars, speedKmh } ],
//   railways      [ { at, angle, from ("left" | "right"), trainSpeed (m/s), trainCars, triggerBefore } ]
// The lists after "passengers" may be left out. Unknown fields are errors, so typos show.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "game/world/json_reader.h"
#include "game/world/route.h"

namespace hauler {

enum class LevelTheme { Highway, Desert };
/// Night levels are driven under street lamps with the trucks' headlights on.
enum class LevelLighting { Day, Night };

const char* levelThemeName(LevelTheme theme);

struct CargoLoad {
  int count = 0;
  Vec3 size{1, 1, 1};  ///< one cargo body, metres
  float mass = 100;    ///< kg per body
};

/// A light at the right-hand roadside, with its stop line across the road at `at`.
struct TrafficLightSpot {
  float at = 0;
  bool flashing = false;    ///< flashing yellow instead of a red/green cycle
  float phaseSeconds = 10;  ///< length of each red and each green phase
  bool startRed = true;     ///< the first phase is red
};

/// Traffic cars driving a lane of the level's own road between two distances.
struct TrafficLane {
  float from = 0;
  float to = 0;
  bool oncoming = true;  ///< the left lane against the player; otherwise the right lane ahead
  int cars = 1;
  float speedKmh = 30;
};

/// A straight side road crossing the route at `at` with cars driving round it.
struct CrossRoad {
  float at = 0;
  float angleDeg = 90;  ///< between the route's direction and the side road, 30..150
  float length = 150;   ///< total, centred on the junction
  int cars = 1;
  float speedKmh = 30;
};

/// A railway crossing the route at `at`; entering the train trigger `triggerBefore` metres
/// ahead of the crossing sets the train going.
struct RailwayCrossing {
  float at = 0;
  float angleDeg = 90;
  bool fromLeft = true;   ///< the train comes from the left of the road
  float trainSpeed = 20;  ///< m/s
  int trainCars = 4;
  float triggerBefore = 100;
};

struct LevelDescription {
  std::string source;  ///< file name, for messages
  int number = 1;
  std::string name;
  LevelTheme theme = LevelTheme::Highway;
  LevelLighting lighting = LevelLighting::Day;
  float timeLimit = 60;  ///< seconds from the pickup
  int reward = 0;
  float roadWidth = 10;

  Vec3 origin{0, 0, 0};
  float headingDeg = 0;
  std::vector<RouteSegment> segments;

  float start = 0;   ///< where the truck stands at the beginning
  float pickup = 0;  ///< the trailer pickup
  std::vector<float> savePoints;
  float finish = 0;

  CargoLoad cargo;
  int passengers = 0;
  std::vector<TrafficLightSpot> trafficLights;
  std::vector<TrafficLane> trafficLanes;
  std::vector<CrossRoad> crossRoads;
  std::vector<RailwayCrossing> railways;

  /// The centre line of the road.
  Route route() const { return Route::fromSegments(origin, headingDeg, segments); }
};

/// Parses a level file's text; `source` names the file in error messages. Throws DataError
/// naming the file and the field for malformed values and for places that do not fit the
/// route (a save point beyond the finish, a finish past the end of the road, ...).
LevelDescription parseLevelDescription(std::string_view text, std::string_view source);
LevelDescription loadLevelDescription(const std::filesystem::path& file);
/// data/levels/levelNN.json below `dataDir`.
std::filesystem::path levelFile(const std::filesystem::path& dataDir, int number);

/// Straight-line road kept beyond the finish so a truck can roll out.
inline constexpr float kRunOutLength = 30.0f;

/// Speeds a careful driver holds, km/h: straights, gentle curves and sharp curves.
struct CarefulPace {
  float straightKmh = 40;
  float curveKmh = 30;
  float sharpCurveKmh = 20;
  float sharpRadius = 45;  ///< curves of this radius or tighter are sharp
};

/// Seconds a careful driver needs from the pickup to the finish: the hold at the pickup,
/// the road at CarefulPace, a full red phase at each red/green light and a short look at
/// each crossing.
float carefulDriveSeconds(const LevelDescription& level, const CarefulPace& pace = {});

}  // namespace hauler
