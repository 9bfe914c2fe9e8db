/*
 * Validates traffic paths, then lights, then railways, and throws at the first fault, so one run
 * reports a single problem. The single checks look at one actor alone; checkActors adds the
 * spacing rule between neighbouring railways, which needs the whole list. Actors are named by
 * their position in the layout, counting from 0.
 */
#include "game/world/actor_check.h"

#include <string>

#include "game/world/json_reader.h"
#include "game/world/level_layout.h"

namespace hauler {

namespace {

[[noreturn]] void fail(std::string_view level, std::string_view actor, std::string_view field, std::string_view what) {
  throw DataError(std::string(level) + ": " + std::string(actor) + ": " + std::string(field) + ": " +
                  std::string(what));
}

// One side of zero or less is enough to count as empty, since such a box has no volume to touch.
bool empty(const PlacedBox& box) { return box.size.x <= 0 || box.size.y <= 0 || box.size.z <= 0; }

std::string numbered(const char* kind, std::size_t i) { return kind + std::to_string(i); }

}  // namespace

void checkTrafficPath(const TrafficPath& path, std::string_view level, std::string_view actor) {
  if (path.points.empty()) fail(level, actor, "points", "the path is missing");
  if (path.points.size() < 2)
    fail(level, actor, "points", "the path has one point; a traffic car needs at least two to drive");
  if (path.cars < 0) fail(level, actor, "cars", "must not be negative");
  // The speed matters only when cars will drive, so a path with 0 cars may leave it at 0; its
  // points are still checked.
  if (path.cars > 0 && path.speedKmh <= 0) fail(level, actor, "speedKmh", "must be above 0");
}

void checkTrafficLight(const TrafficLightPlace& light, std::string_view level, std::string_view actor) {
  if (empty(light.stopLine)) fail(level, actor, "stopLine", "the light has no stop line");
  // A flashing light has no red and green phases to time, so its phaseSeconds may hold any value.
  if (!light.light.flashing && light.light.phaseSeconds <= 0)
    fail(level, actor, "phaseSeconds", "a red/green light needs phases longer than 0 s");
}

void checkRailway(const RailwayPlace& railway, std::string_view level, std::string_view actor) {
  const RailwayCrossing& c = railway.crossing;
  if (empty(railway.stopMarker)) fail(level, actor, "stopMarker", "the train has no stop marker to halt at");
  if (empty(railway.trigger)) fail(level, actor, "trigger", "the train has no trigger to start it");
  if (c.trainCars < 1) fail(level, actor, "trainCars", "must be at least 1");
  if (c.trainSpeed <= 0) fail(level, actor, "trainSpeed", "must be above 0");
}

void checkActors(const LevelLayout& layout, std::string_view level) {
  for (std::size_t i = 0; i < layout.trafficPaths().size(); ++i)
    checkTrafficPath(layout.trafficPaths()[i], level, numbered("TrafficPath", i));
  for (std::size_t i = 0; i < layout.trafficLights().size(); ++i)
    checkTrafficLight(layout.trafficLights()[i], level, numbered("TrafficLight", i));
  const auto& rails = layout.railways();
  for (std::size_t i = 0; i < rails.size(); ++i) {
    const std::string actor = numbered("Railway", i);
    checkRailway(rails[i], level, actor);
    // The trigger starts the train created last, so each later train is woken on the way to
    // it; that only works while the triggers follow one another along the road.
    const RailwayCrossing& c = rails[i].crossing;
    // The wake point must lie more than 10 past the previous crossing. With that crossing at 100
    // and this one at 200, a triggerBefore of 50 gives 200 - 50 - 30 = 120, above 110, and passes;
    // 60 gives exactly 110 and is refused. Only neighbours are compared, so the list has to follow
    // the road. The first railway has none before it and is exempt.
    if (i > 0 && c.at - c.triggerBefore - kTrainWakeBefore <= rails[i - 1].crossing.at + 10)
      fail(level, actor, "triggerBefore",
           "reaches back over " + numbered("Railway", i - 1) +
               "; each train's trigger must lie past the crossing before it");
  }
}

}  // namespace hauler
