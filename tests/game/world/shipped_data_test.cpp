// Checks over the level and truck files the game ships: they load, and they make a fair game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "game/world/level_description.h"
#include "game/world/level_layout.h"
#include "game/world/truck_description.h"

namespace hauler {
namespace {

constexpr int kLevelCount = 15;
const std::filesystem::path kData = HAULER_SOURCE_DATA_DIR;

std::vector<LevelDescription> shippedLevels() {
  std::vector<LevelDescription> out;
  for (int n = 1; n <= kLevelCount; ++n) out.push_back(loadLevelDescription(levelFile(kData, n)));
  return out;
}

float requiredKmh(const LevelDescription& l) { return (l.finish - l.pickup) / l.timeLimit * 3.6f; }

TEST(ShippedLevels, LoadAndMatchTheirSlot) {
  const std::set<int> desert{3, 8, 9, 10, 11};
  std::set<std::string> names;
  int previousReward = 0;
  for (const LevelDescription& l : shippedLevels()) {
    SCOPED_TRACE(l.source);
    EXPECT_EQ(levelFile(kData, l.number).filename(), l.source);
    EXPECT_EQ(l.theme, desert.count(l.number) ? LevelTheme::Desert : LevelTheme::Highway);
    EXPECT_GE(l.savePoints.size(), 2u);
    EXPECT_LE(l.savePoints.size(), 4u);
    EXPECT_GT(l.reward, previousReward);
    previousReward = l.reward;
    EXPECT_TRUE(names.insert(l.name).second) << "two levels named " << l.name;
    // A name that promises night is driven at night, and only such a level is.
    EXPECT_EQ(l.name.find("Night") != std::string::npos, l.lighting == LevelLighting::Night) << l.name;
  }
  EXPECT_EQ(previousReward, 1500);
}

TEST(ShippedLevels, TimeLimitsAreFairAndTightenWithTheLevel) {
  float previousKmh = 0, previousDistance = 0;
  for (const LevelDescription& l : shippedLevels()) {
    SCOPED_TRACE(l.source);
    const float kmh = requiredKmh(l);
    EXPECT_GE(kmh, 10);
    EXPECT_LE(kmh, 26);
    EXPECT_GE(kmh, previousKmh);
    // A careful driver finishes with at least 40% of the time to spare.
    EXPECT_GE(l.timeLimit, 1.4f * carefulDriveSeconds(l));
    EXPECT_GT(l.finish - l.pickup, previousDistance);
    previousKmh = kmh;
    previousDistance = l.finish - l.pickup;
  }
}

TEST(ShippedLevels, RoadsOnlyMeetWhereTheyCross) {
  for (const LevelDescription& l : shippedLevels()) {
    SCOPED_TRACE(l.source);
    const LevelLayout layout(l);
    const Route& route = layout.route();
    const float halfRoad = l.roadWidth * 0.5f;

    // The road never comes back near itself, so ground and props have room between its legs.
    std::vector<Vec3> samples;
    for (float t = 0; t <= route.length(); t += 8) samples.push_back(route.pointAt(t));
    for (std::size_t i = 0; i < samples.size(); ++i) {
      for (std::size_t j = i + 10; j < samples.size(); ++j) {
        ASSERT_GT(glm::length(samples[i] - samples[j]), l.roadWidth + 20) << "at " << i * 8 << " and " << j * 8;
      }
    }

    // Side roads and tracks touch the road only around the junction where they cross it.
    for (std::size_t k = 1; k < layout.strips().size(); ++k) {
      const Strip& strip = layout.strips()[k];
      const Route line(strip.centre);
      const float touching = halfRoad + strip.width * 0.5f + 1;
      float junction = 0, closest = 1e9f;
      for (float t = 0; t <= line.length(); t += 1) {
        const float gap = route.project(line.pointAt(t)).gap;
        if (gap < closest) closest = gap, junction = t;
      }
      EXPECT_LT(closest, 0.5f) << "strip " << k << " does not cross the road";
      for (float t = 0; t <= line.length(); t += 1) {
        if (route.project(line.pointAt(t)).gap < touching) {
          // Crossings are at 30 degrees or steeper, so the shared stretch is short.
          EXPECT_LT(std::abs(t - junction), 2 * touching + 1) << "strip " << k << " meets the road again";
        }
      }
    }
  }
}

TEST(ShippedLevels, ATruckAtSixtyCanStopForTheTrainItStarts) {
  // The train starts as the truck passes its trigger; from there a truck at 60 km/h must be
  // able to stop before the track with a second to react and a firm 3 m/s^2 of braking.
  constexpr float kFastTruck = 60 / 3.6f;
  constexpr float kStop = kFastTruck + kFastTruck * kFastTruck / (2 * 3.0f);
  for (const LevelDescription& l : shippedLevels()) {
    SCOPED_TRACE(l.source);
    const LevelLayout layout(l);
    for (const RailwayPlace& r : layout.railways()) {
      EXPECT_GE(r.crossing.triggerBefore - l.roadWidth * 0.5f, kStop) << "railway at " << r.crossing.at;
      EXPECT_LT(r.crossing.at - r.crossing.triggerBefore, l.finish);
    }
  }
}

// The horsepower a truck's garage page shows ("410 HP").
int shownPower(const TruckDescription& t) { return std::stoi(t.details.power); }

TEST(ShippedTrucks, DriveAsStrongAsTheGarageSaysAndCanDriveEveryLevel) {
  float sharpest = 1e9f;
  for (const LevelDescription& l : shippedLevels()) {
    for (const RouteSegment& s : l.segments) {
      if (s.isTurn()) sharpest = std::min(sharpest, s.radius);
    }
  }
  std::vector<TruckDescription> trucks;
  for (int i = 0; i < kTruckCount; ++i) trucks.push_back(loadTruckDescription(truckFile(kData, i)));
  EXPECT_EQ(trucks[0].price, 0) << "the first truck is the one every player owns";
  // A truck the garage calls stronger pulls harder for its weight and is no slower.
  std::vector<const TruckDescription*> byPower;
  for (const TruckDescription& t : trucks) byPower.push_back(&t);
  std::sort(byPower.begin(), byPower.end(), [](auto* a, auto* b) { return shownPower(*a) < shownPower(*b); });
  for (size_t i = 1; i < byPower.size(); ++i) {
    const TruckDescription& weaker = *byPower[i - 1];
    const TruckDescription& t = *byPower[i];
    SCOPED_TRACE(weaker.source + " then " + t.source);
    EXPECT_GT(t.powerToWeight(), weaker.powerToWeight());
    EXPECT_GE(t.handling.topSpeedKmh, weaker.handling.topSpeedKmh);
  }
  for (const TruckDescription& t : trucks) {
    SCOPED_TRACE(t.source);
    // Fast enough to hold the careful pace with room to spare, and agile enough for the
    // sharpest corner: turning circle (wheelbase over the tangent of the steering lock).
    EXPECT_GE(t.handling.topSpeedKmh, 60);
    float front = -1e9f, rear = 1e9f;
    for (const TruckWheel& w : t.wheels.wheels) {
      front = std::max(front, w.position.z);
      rear = std::min(rear, w.position.z);
    }
    const float turning = (front - rear) / std::tan(glm::radians(t.handling.maxSteerDeg));
    EXPECT_LT(turning, sharpest * 0.5f);
    // The hitch sits behind the cab, between the rear wheels' span and the middle.
    EXPECT_LT(t.hitch.z, 0);
    EXPECT_GT(t.hitch.z, rear - 1);
  }
}

// The garage page is generated from the truck files (scripts/make-menu-scene); a page edited
// by hand or left stale would sell one truck and show another's figures.
TEST(ShippedTrucks, TheGarageShowsEachTrucksOwnNamePriceAndDetails) {
  std::ifstream in(kData / "prefabs" / "menu_garage.json");
  const nlohmann::json page = nlohmann::json::parse(in);
  const nlohmann::json* upgrade = nullptr;
  for (const auto& c : page["objects"][0]["components"])
    if (c["type"] == "Upgrade") upgrade = &c;
  ASSERT_NE(upgrade, nullptr);
  for (int i = 0; i < kTruckCount; ++i) {
    const TruckDescription t = loadTruckDescription(truckFile(kData, i));
    SCOPED_TRACE(t.source);
    const auto& u = *upgrade;
    EXPECT_EQ(u["vehicleCostArray"][i], t.price);
    std::string upper = t.name;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    EXPECT_EQ(u["truckNames"][i], upper);
    EXPECT_EQ(u["truckPower"][i], t.details.power);
    EXPECT_EQ(u["truckTorque"][i], t.details.torque);
    EXPECT_EQ(u["truckWeight"][i], t.details.weight);
    EXPECT_EQ(u["truckChassis"][i], t.details.chassis);
    EXPECT_EQ(u["truckFuelTank"][i], t.details.fuelTank);
  }
}

// The trailer's headboard stands this far ahead of its kingpin (see pickup_builder.cpp).
constexpr float kHeadboardAhead = 1.5f;

TEST(ShippedTrucks, EachHasItsOwnShapeAndNoneReachesIntoTheTrailer) {
  std::set<std::vector<std::string>> shapes;
  for (int i = 0; i < kTruckCount; ++i) {
    const TruckDescription t = loadTruckDescription(truckFile(kData, i));
    SCOPED_TRACE(t.source);
    ASSERT_FALSE(t.hull.empty());
    std::vector<std::string> names;
    for (const TruckPart& p : t.parts) {
      names.push_back(p.name);
      // Above the deck, nothing may stand where the headboard of a hitched trailer is.
      if (p.center.y + p.size.y * 0.5f > kTrailerDeckHeight) {
        EXPECT_GE(p.center.z - p.size.z * 0.5f, t.hitch.z + kHeadboardAhead - 1e-4f) << p.name;
      }
    }
    EXPECT_TRUE(shapes.insert(names).second) << "built like another truck";
  }
}

}  // namespace
}  // namespace hauler
