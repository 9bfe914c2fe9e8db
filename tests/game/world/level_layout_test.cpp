#include "game/world/level_layout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hauler {
namespace {

// A small level with one of everything: 150 m north, a sharp right turn, 200 m east.
LevelDescription smallLevel() {
  return parseLevelDescription(R"({
    "number": 1, "name": "Layout", "theme": "highway", "timeLimit": 100, "reward": 100, "roadWidth": 10,
    "route": {"origin": [0, 0], "heading": 0,
              "segments": [{"straight": 150}, {"right": 90, "radius": 30}, {"straight": 200}]},
    "start": 5, "pickup": 40, "savePoints": [120, 250], "finish": 360,
    "cargo": {"count": 5, "size": [1.1, 1, 1.5], "mass": 300},
    "passengers": 2,
    "trafficLights": [{"at": 100, "kind": "redGreen"}],
    "trafficLanes": [{"from": 60, "to": 140, "direction": "oncoming", "cars": 1, "speedKmh": 30}],
    "crossRoads": [{"at": 280, "angle": 90, "length": 100, "cars": 1, "speedKmh": 30}],
    "railways": [{"at": 330, "from": "left", "trainSpeed": 20, "trainCars": 2, "triggerBefore": 100}]
  })",
                               "layout.json");
}

// How far `p` lies outside a strip of `width` along `route`, whose ends are cut square.
float outsideStrip(const Route& route, float width, const Vec3& p) {
  const RouteProjection proj = route.project(p);
  for (float end : {0.0f, route.length()}) {
    if (std::abs(proj.distance - end) > 1e-3f) continue;
    const Vec3 out = end == 0 ? -route.directionAt(0) : route.directionAt(end);
    const Vec3 rel = p - route.pointAt(end);
    const float beyond = glm::dot(Vec3{rel.x, 0, rel.z}, out);
    if (beyond <= 0) continue;
    const float aside = std::abs(glm::dot(rel, route.rightAt(end))) - width * 0.5f;
    return std::hypot(std::max(aside, 0.0f), beyond);
  }
  return proj.gap - width * 0.5f;
}

bool onGround(const LevelLayout& layout, const Vec3& p) {
  for (const GroundPatch& g : layout.ground()) {
    if (p.x >= g.min.x && p.x <= g.max.x && p.z >= g.min.y && p.z <= g.max.y) return true;
  }
  return false;
}

class LevelLayoutTest : public ::testing::Test {
 protected:
  LevelDescription level = smallLevel();
  LevelLayout layout{level};
  const Route& route = layout.route();
  float halfRoad = level.roadWidth * 0.5f;
};

TEST_F(LevelLayoutTest, TriggersSitOnTheRoadInDrivingOrder) {
  // The truck starts on its lane facing along the route, behind the pickup.
  const RouteProjection start = route.project(layout.start().position);
  EXPECT_NEAR(start.distance, level.start, 1e-3f);
  EXPECT_NEAR(start.lateral, layout.laneOffset(), 1e-3f);
  EXPECT_NEAR(layout.start().yawDeg, route.headingAt(level.start), 1e-3f);
  EXPECT_FLOAT_EQ(layout.start().position.y, kRoadTop);
  EXPECT_TRUE(layout.pickupTrigger().contains(route.offsetPoint(level.pickup, layout.laneOffset()) + kUp));

  // Save points and the finish span the whole road, so either lane collects them, and their
  // poses (where a continue puts the truck) stand on the truck's lane.
  std::vector<PlacedBox> acrossRoad = layout.savePoints();
  acrossRoad.push_back(layout.finish());
  std::vector<float> along = level.savePoints;
  along.push_back(level.finish);
  ASSERT_EQ(acrossRoad.size(), 3u);
  for (std::size_t i = 0; i < acrossRoad.size(); ++i) {
    SCOPED_TRACE(i);
    const PlacedBox& box = acrossRoad[i];
    for (float lateral : {-halfRoad + 0.3f, 0.0f, halfRoad - 0.3f}) {
      EXPECT_TRUE(box.contains(route.offsetPoint(along[i], lateral) + Vec3(0, 1, 0)));
    }
    EXPECT_FALSE(box.contains(route.offsetPoint(along[i], halfRoad + 1) + Vec3(0, 1, 0)));
    EXPECT_NEAR(route.project(box.pose.position).lateral, layout.laneOffset(), 1e-3f);
  }
  EXPECT_GT(route.closestDistance(layout.finish().pose.position),
            route.closestDistance(layout.savePoints().back().pose.position));
  // The sign floats over the road centre.
  const Vec3 sign = layout.savePoints()[0].pose.transformPoint(LevelLayout::saveSignLocal(level.roadWidth));
  EXPECT_LT(route.project(sign).gap, 0.01f);
}

TEST_F(LevelLayoutTest, GroundLiesBesideEveryPavedSurfaceWithoutOverlappingIt) {
  ASSERT_FALSE(layout.ground().empty());
  // Independent of how the ground was laid: sample every patch and measure to each strip.
  std::vector<Route> strips;
  for (const Strip& s : layout.strips()) strips.emplace_back(s.centre);
  for (const GroundPatch& g : layout.ground()) {
    for (float fx : {0.0f, 0.5f, 1.0f}) {
      for (float fz : {0.0f, 0.5f, 1.0f}) {
        const Vec3 p{g.min.x + (g.max.x - g.min.x) * fx, 0, g.min.y + (g.max.y - g.min.y) * fz};
        for (std::size_t i = 0; i < strips.size(); ++i) {
          ASSERT_GE(outsideStrip(strips[i], layout.strips()[i].width, p), kGroundGap - 1e-3f)
              << "patch corner (" << p.x << ", " << p.z << ") on strip " << i;
        }
        for (const PlacedBox& pad : layout.pads()) ASSERT_FALSE(pad.contains({p.x, pad.pose.position.y, p.z}));
      }
    }
  }
  // Beside the road, away from side roads, rails and the yard, there is ground within 2 m of
  // the edge on both sides: a load that falls off the road lands on it.
  for (float s : {80.0f, 140.0f, 175.0f, 200.0f, 240.0f}) {
    for (float side : {-1.0f, 1.0f}) {
      EXPECT_TRUE(onGround(layout, route.offsetPoint(s, side * (halfRoad + 2.0f)))) << "s " << s << " side " << side;
    }
  }
  // The road's ends are square and the ground meets them: nothing to fall into behind the start.
  for (float lateral : {-halfRoad + 0.5f, 0.0f, layout.laneOffset(), halfRoad - 0.5f}) {
    EXPECT_TRUE(onGround(layout, route.offsetPoint(0, lateral) - route.directionAt(0) * 1.5f)) << lateral;
    EXPECT_TRUE(onGround(layout, route.offsetPoint(route.length(), lateral) + route.directionAt(route.length()) * 1.5f))
        << lateral;
  }
  EXPECT_GT(layout.ground().size(), 10u);
}

TEST_F(LevelLayoutTest, TrailerCargoAndPassengersAtThePickup) {
  // The trailer waits off the road in the yard, level with the pickup and facing along the route.
  const RouteProjection trailer = route.project(layout.trailerPark().position);
  EXPECT_GT(trailer.lateral, halfRoad + kTrailerWidth * 0.5f - 0.01f);
  EXPECT_NEAR(trailer.distance, level.pickup, kTrailerLength * 0.5f);
  ASSERT_EQ(layout.pads().size(), 1u);
  for (float x : {-1.0f, 1.0f}) {
    for (float z : {-1.0f, 1.0f}) {
      const Vec3 corner{x * kTrailerWidth * 0.5f, 0, z * kTrailerLength * 0.5f};
      EXPECT_TRUE(layout.pads()[0].contains(layout.trailerPark().transformPoint(corner)));
    }
  }

  // Cargo bodies rest on the deck, inside its outline, without touching each other.
  ASSERT_EQ(layout.cargo().size(), 5u);
  for (std::size_t i = 0; i < layout.cargo().size(); ++i) {
    const CargoPlace& c = layout.cargo()[i];
    EXPECT_NEAR(c.local.y - c.size.y * 0.5f, kTrailerDeckHeight, 0.05f);
    EXPECT_LE(std::abs(c.local.x) + c.size.x * 0.5f, kTrailerWidth * 0.5f);
    EXPECT_LE(std::abs(c.local.z) + c.size.z * 0.5f, kTrailerLength * 0.5f);
    for (std::size_t j = 0; j < i; ++j) {
      const Vec3 gap = glm::abs(c.local - layout.cargo()[j].local) - c.size;
      EXPECT_TRUE(gap.x > 0 || gap.y > 0 || gap.z > 0) << i << " overlaps " << j;
    }
  }

  // Passengers can reach the truck in the 3 s hold at 2 m/s.
  ASSERT_EQ(layout.passengers().size(), 2u);
  for (const PassengerPlace& p : layout.passengers()) EXPECT_LT(glm::length(p.target - p.standAt), 6.0f);
}

TEST_F(LevelLayoutTest, ActorsAlongTheRoad) {
  ASSERT_EQ(layout.trafficLights().size(), 1u);
  const TrafficLightPlace& light = layout.trafficLights()[0];
  const RouteProjection pole = route.project(light.pole.position);
  EXPECT_GT(pole.lateral, halfRoad);  // at the right roadside
  EXPECT_NEAR(std::remainder(light.pole.yawDeg - route.headingAt(100) - 180, 360.0f), 0, 1e-3f);
  EXPECT_TRUE(light.stopLine.contains(route.offsetPoint(99, layout.laneOffset()) + Vec3(0, kRoadTop + 0.01f, 0)));

  // The oncoming lane runs against the route on the left; the side road's cars drive a loop.
  ASSERT_EQ(layout.trafficPaths().size(), 2u);
  const TrafficPath& lane = layout.trafficPaths()[0];
  EXPECT_FALSE(lane.closed);
  EXPECT_GT(route.closestDistance(lane.points.front()), route.closestDistance(lane.points.back()));
  for (const Vec3& p : lane.points) EXPECT_NEAR(route.project(p).lateral, -layout.laneOffset(), 0.05f);
  const TrafficPath& loop = layout.trafficPaths()[1];
  EXPECT_TRUE(loop.closed);
  const Route side(layout.strips()[1].centre);
  for (const Vec3& p : loop.points) EXPECT_LT(side.project(p).gap, layout.strips()[1].width * 0.5f);

  ASSERT_EQ(layout.railways().size(), 1u);
  const RailwayPlace& rail = layout.railways()[0];
  EXPECT_NEAR(route.closestDistance(rail.trigger.pose.position), 230, 1e-2f);
  // The train waits off the road on the left and heads across it.
  const RouteProjection train = route.project(rail.trainStart.position);
  EXPECT_LT(train.lateral, -halfRoad);
  EXPECT_GT(glm::dot(rail.junction - rail.trainStart.position, rail.velocity), 0);
  EXPECT_NEAR(glm::length(rail.velocity), 20, 1e-3f);
  // Its stop marker is beyond the road by more than the train's length.
  EXPECT_GT(route.project(rail.stopMarker.pose.position).gap, halfRoad + rail.trainLength);
  EXPECT_NEAR(rail.clearSeconds, (halfRoad + 25 + 2 * halfRoad + 28) / 20, 1e-3f);
}

}  // namespace
}  // namespace hauler
