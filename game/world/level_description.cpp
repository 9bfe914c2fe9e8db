/*
 * Reads a level file into a LevelDescription, refusing values that would not make a drivable
 * level, and estimates how long a careful driver needs for it. Parsing runs in the order of
 * dependence: the road width bounds the curve radii, the segments give the route length, the
 * length bounds the places, and the pickup and finish bound the save points and railways.
 * Distances are metres along the route from its beginning. Each reader names its allowed keys
 * first, so a misspelt one fails before its values are read. A failure leaves as a DataError, and
 * no partly read description is returned.
 */
#include "game/world/level_description.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"

namespace hauler {

namespace {

// The time the countdown runs while the pickup still holds the truck.
constexpr float kPickupHoldSeconds = 2.5f;
// Seconds a careful driver spends looking before a side road or a railway.
constexpr float kCrossingLookSeconds = 3.0f;
// Bounds the save points and each list of actors. A longer list is refused before any of its
// entries is read.
constexpr int kMaxListSize = 64;
constexpr int kMaxSegments = 128;
constexpr std::size_t kMaxNameLength = 64;
// The physics world reaches 20 km from its centre; the longest shipped road is 2.3 km.
constexpr float kMaxOrigin = 5000;
// Goes with kMaxOrigin: 5 km out plus 15 km of road reaches at most 20 km along either axis,
// wherever the road turns.
constexpr float kMaxRouteLength = 15000;

std::vector<RouteSegment> parseSegments(const JsonField& list, float roadWidth) {
  std::vector<RouteSegment> out;
  const std::size_t n = list.size(kMaxSegments);
  if (n == 0) list.fail("must hold at least one segment");
  for (std::size_t i = 0; i < n; ++i) {
    const JsonField seg = list.at(i);
    seg.requireObject();
    RouteSegment s;
    if (seg.has("straight")) {
      seg.allowOnly({"straight"});
      s.length = seg["straight"].number(1, 10000);
    } else if (seg.has("right") || seg.has("left")) {
      const bool right = seg.has("right");
      // Allows only the turn that was picked, so a segment with both "right" and "left" is refused
      // instead of one of them being dropped.
      seg.allowOnly({right ? "right" : "left", "radius"});
      const float angle = seg[right ? "right" : "left"].number(1, 180);
      // The sign carries the side: {"right": 90} is stored as 90, {"left": 90} as -90.
      s.turnDeg = right ? angle : -angle;
      // A radius under the road width would fold the inside edge of the road over itself.
      s.radius = seg["radius"].number(roadWidth, 2000);
    } else {
      seg.fail("must be {\"straight\": metres} or {\"right\"|\"left\": degrees, \"radius\": metres}");
    }
    out.push_back(s);
  }
  return out;
}

// An absent key gives an empty list, so levels without such actors can leave it out. A key that is
// present must hold a list, and entries keep the file's order.
template <class T, class F>
std::vector<T> parseList(const JsonField& root, std::string_view key, F&& parseOne) {
  std::vector<T> out;
  if (!root.has(key)) return out;
  const JsonField list = root[key];
  const std::size_t n = list.size(kMaxListSize);
  for (std::size_t i = 0; i < n; ++i) out.push_back(parseOne(list.at(i)));
  return out;
}

// The road: where it begins, which way it sets off and its segments.
void readRoute(const JsonField& route, LevelDescription& d) {
  route.allowOnly({"origin", "heading", "segments"});
  const Vec2 origin = route["origin"].vec2();
  if (std::max(std::abs(origin.x), std::abs(origin.y)) > kMaxOrigin)
    route["origin"].fail("must be within " + toText(kMaxOrigin) + " m of the world's centre");
  // The file's two numbers are x and z on the ground plane: [100, -50] becomes (100, 0, -50).
  d.origin = {origin.x, 0.0f, origin.y};
  d.headingDeg = route["heading"].number(-360, 360);
  // Needs d.roadWidth, so the caller must have read the width before the route.
  d.segments = parseSegments(route["segments"], d.roadWidth);
  // The route is worked out from the segments just stored, so its length can be checked only now.
  const float length = d.route().length();
  // The whole road stays inside the physics world, wherever it winds.
  if (length > kMaxRouteLength)
    route["segments"].fail("make a road " + toText(length) + " m long; at most " + toText(kMaxRouteLength) +
                           " m fits the world");
}

// Places along the route must come in driving order and leave road beyond the finish.
void readPlaces(const JsonField& root, LevelDescription& d, float length) {
  // Negative when the route is shorter than kRunOutLength; then no start can pass the range check
  // below, and the level is refused there.
  const float lastUsable = length - kRunOutLength;
  d.start = root["start"].number(0, lastUsable);
  const JsonField pickup = root["pickup"];
  d.pickup = pickup.number(0, lastUsable);
  if (d.pickup < d.start + 15) pickup.fail("must be at least 15 m after start (" + toText(d.start) + ")");

  const JsonField finish = root["finish"];
  // Accepts the full length first, so that a finish in the last stretch gets the message below,
  // which says how much road must remain.
  d.finish = finish.number(0, length);
  if (d.finish > lastUsable) {
    finish.fail("must leave " + toText(kRunOutLength) + " m of road after it; the route is " + toText(length) +
                " m long");
  }
  if (d.finish < d.pickup + 50) finish.fail("must be at least 50 m after pickup (" + toText(d.pickup) + ")");
}

// Each save point is measured from the one before it, and the first from the pickup. With the
// pickup at 100 and the finish at 200, 110 is refused and 111 accepted; the next must then lie
// beyond 121, and from 190 on all are refused. The list may be empty.
void readSavePoints(const JsonField& saves, LevelDescription& d) {
  float previous = d.pickup;
  const std::size_t saveCount = saves.size(kMaxListSize);
  for (std::size_t i = 0; i < saveCount; ++i) {
    const JsonField sp = saves.at(i);
    const float s = sp.number();
    if (s <= previous + 10) {
      sp.fail("must be more than 10 m after " + std::string(i == 0 ? "pickup" : "the previous save point") + " (" +
              toText(previous) + ")");
    }
    if (s >= d.finish - 10) sp.fail("must be more than 10 m before finish (" + toText(d.finish) + ")");
    d.savePoints.push_back(s);
    previous = s;
  }
}

// A count of 0 is allowed, but size and mass must still be given and lie within their ranges.
CargoLoad readCargo(const JsonField& c) {
  c.allowOnly({"count", "size", "mass"});
  CargoLoad cargo;
  cargo.count = c["count"].integer(0, 24);
  cargo.size = c["size"].vec3();
  if (std::min({cargo.size.x, cargo.size.y, cargo.size.z}) < 0.2f) c["size"].fail("must be at least 0.2 m");
  if (std::max({cargo.size.x, cargo.size.y, cargo.size.z}) > 10) c["size"].fail("must be at most 10 m");
  cargo.mass = c["mass"].number(1, 20000);
  return cargo;
}

TrafficLightSpot readTrafficLight(const JsonField& f, float length) {
  f.allowOnly({"at", "kind", "phaseSeconds", "startRed"});
  TrafficLightSpot t;
  t.at = f["at"].number(0, length);
  // choice() has already refused any other word, so whatever is not "flashing" is "redGreen".
  t.flashing = f["kind"].choice({"redGreen", "flashing"}) == "flashing";
  t.phaseSeconds = f.has("phaseSeconds") ? f["phaseSeconds"].number(1, 120) : 10.0f;
  t.startRed = f.has("startRed") ? f["startRed"].boolean() : true;
  return t;
}

TrafficLane readTrafficLane(const JsonField& f, float length) {
  f.allowOnly({"from", "to", "direction", "cars", "speedKmh"});
  TrafficLane t;
  t.from = f["from"].number(0, length);
  const JsonField to = f["to"];
  t.to = to.number(0, length);
  // Also rules out lanes that begin in the last 20 m: on a 100 m route, from 90 would need a to of
  // 110, which the range above refuses.
  if (t.to < t.from + 20) to.fail("must be at least 20 m after from (" + toText(t.from) + ")");
  t.oncoming = f["direction"].choice({"oncoming", "ahead"}) == "oncoming";
  t.cars = f["cars"].integer(1, 16);
  t.speedKmh = f["speedKmh"].number(5, 90);
  return t;
}

CrossRoad readCrossRoad(const JsonField& f, float length) {
  f.allowOnly({"at", "angle", "length", "cars", "speedKmh"});
  CrossRoad c;
  c.at = f["at"].number(0, length);
  c.angleDeg = f.has("angle") ? f["angle"].number(30, 150) : 90.0f;
  c.length = f["length"].number(40, 1000);
  // A side road may have no cars, while a traffic lane needs at least one.
  c.cars = f["cars"].integer(0, 16);
  c.speedKmh = f["speedKmh"].number(5, 90);
  return c;
}

RailwayCrossing readRailway(const JsonField& f, float length, float pickup) {
  f.allowOnly({"at", "angle", "from", "trainSpeed", "trainCars", "triggerBefore"});
  RailwayCrossing r;
  r.at = f["at"].number(0, length);
  r.angleDeg = f.has("angle") ? f["angle"].number(30, 150) : 90.0f;
  r.fromLeft = f["from"].choice({"left", "right"}) == "left";
  r.trainSpeed = f["trainSpeed"].number(2, 60);
  r.trainCars = f["trainCars"].integer(1, 20);
  const JsonField before = f["triggerBefore"];
  r.triggerBefore = before.number(10, 500);
  // The train is set off this far before the crossing, and that point must not lie before the
  // pickup. With the pickup at 100 and the crossing at 300, 200 passes and 201 fails.
  if (r.at - r.triggerBefore < pickup) before.fail("puts the train trigger before the pickup");
  return r;
}

// The world actors along the road, each placed by its distance along it.
void readActors(const JsonField& root, LevelDescription& d, float length) {
  d.trafficLights = parseList<TrafficLightSpot>(root, "trafficLights",
                                                [&](const JsonField& f) { return readTrafficLight(f, length); });
  d.trafficLanes =
      parseList<TrafficLane>(root, "trafficLanes", [&](const JsonField& f) { return readTrafficLane(f, length); });
  d.crossRoads = parseList<CrossRoad>(root, "crossRoads", [&](const JsonField& f) { return readCrossRoad(f, length); });
  // Reads d.pickup, so the places must have been read before the actors.
  d.railways = parseList<RailwayCrossing>(root, "railways",
                                          [&](const JsonField& f) { return readRailway(f, length, d.pickup); });
}

}  // namespace

const char* levelThemeName(LevelTheme theme) { return theme == LevelTheme::Desert ? "desert" : "highway"; }

LevelDescription parseLevelDescription(std::string_view text, std::string_view source) {
  // Has to outlive root and the fields taken from it, which point into it; the description holds
  // its own copies.
  const nlohmann::json doc = JsonField::parse(text, source);
  const JsonField root(doc, std::string(source));
  root.allowOnly({"number", "name", "theme", "lighting", "timeLimit", "reward", "roadWidth", "route", "start", "pickup",
                  "savePoints", "finish", "cargo", "passengers", "trafficLights", "trafficLanes", "crossRoads",
                  "railways"});

  LevelDescription d;
  d.source = std::string(source);
  d.number = root["number"].integer(1, 99);
  d.name = root["name"].string();
  if (d.name.size() > kMaxNameLength)
    root["name"].fail("must be at most " + std::to_string(kMaxNameLength) + " characters long");
  d.theme = root["theme"].choice({"highway", "desert"}) == "desert" ? LevelTheme::Desert : LevelTheme::Highway;
  // Lighting is optional: without it, or with "day", the description keeps its default.
  if (root.has("lighting") && root["lighting"].choice({"day", "night"}) == "night") d.lighting = LevelLighting::Night;
  d.timeLimit = root["timeLimit"].number(10, 3600);
  d.reward = root["reward"].integer(0, 1000000);
  d.roadWidth = root["roadWidth"].number(6, 30);
  readRoute(root["route"], d);
  const float length = d.route().length();
  readPlaces(root, d, length);
  readSavePoints(root["savePoints"], d);
  if (root.has("cargo")) d.cargo = readCargo(root["cargo"]);
  d.passengers = root.has("passengers") ? root["passengers"].integer(0, 8) : 0;
  readActors(root, d, length);
  return d;
}

// Content errors carry just the file name, such as "level03.json", while a file that cannot be
// read is reported with its path.
LevelDescription loadLevelDescription(const std::filesystem::path& file) {
  return parseLevelDescription(readDataFile(file), file.filename().string());
}

std::filesystem::path levelFile(const std::filesystem::path& dataDir, int number) {
  char name[32];
  // Pads to two digits, so 3 gives "level03.json" and 100 gives "level100.json". The buffer has
  // room for any int.
  std::snprintf(name, sizeof name, "level%02d.json", number);
  return dataDir / "levels" / name;
}

// Adds up driving time segment by segment between pickup and finish, then a wait for each light
// and crossing strictly between them. The speeds in pace must be above zero, as they are divided
// by.
float carefulDriveSeconds(const LevelDescription& level, const CarefulPace& pace) {
  constexpr float kmh = 1.0f / 3.6f;
  float seconds = kPickupHoldSeconds;
  float s = 0;  // distance at the start of the current segment
  for (const RouteSegment& seg : level.segments) {
    const float len = seg.arcLength();
    // The part of this segment that lies between pickup and finish. For a segment from 0 to 200
    // with the pickup at 150 and the finish at 500 it is 200 - 150 = 50 m. A segment that ends
    // before the pickup comes out negative and is clamped to 0.
    const float driven = std::max(0.0f, std::min(s + len, level.finish) - std::max(s, level.pickup));
    float speed = pace.straightKmh;
    // A radius equal to sharpRadius counts as sharp.
    if (seg.isTurn()) speed = seg.radius <= pace.sharpRadius ? pace.sharpCurveKmh : pace.curveKmh;
    // Converts km/h to m/s: 50 m at 36 km/h, or 10 m/s, adds 5 seconds.
    seconds += driven / (speed * kmh);
    s += len;
  }
  for (const TrafficLightSpot& light : level.trafficLights) {
    // Counts one full phase per switching light, as if the driver met it just as it turned red.
    // Flashing lights add nothing.
    if (!light.flashing && light.at > level.pickup && light.at < level.finish) seconds += light.phaseSeconds;
  }
  for (const CrossRoad& c : level.crossRoads) {
    if (c.at > level.pickup && c.at < level.finish) seconds += kCrossingLookSeconds;
  }
  for (const RailwayCrossing& r : level.railways) {
    if (r.at > level.pickup && r.at < level.finish) seconds += kCrossingLookSeconds;
  }
  return seconds;
}

}  // namespace hauler
