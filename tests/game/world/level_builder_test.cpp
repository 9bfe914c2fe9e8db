#include "game/world/level_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/vehicle_trailer.h"
#include "game/level/lf.h"
#include "game/level/save_point.h"
#include "game/level/save_point_handler.h"
#include "game/level/trailer_trigger.h"
#include "game/world/trailer_coupler.h"
#include "tests/game/world/drive_scene.h"
#include "tests/support/engine_fixture.h"

namespace hauler {
namespace {

using test::DriveScene;

class LevelBuilderTest : public test::EngineFixture {
 protected:
  DriveScene scene{*engine, HAULER_SOURCE_DATA_DIR};

  GameObject& child(const char* path) {
    GameObject* o = scene.root->findChild(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  /// The first solid surface straight below `p` (from 20 m above it).
  RaycastHit below(Vec3 p) {
    RaycastHit hit;
    p.y = 20;
    EXPECT_TRUE(engine->get<PhysicsWorld>()->raycast(p, {0, -1, 0}, 40, hit)) << p.x << "," << p.z;
    return hit;
  }
  static std::string surfaceOf(const RaycastHit& h) {
    if (!h.gameObject) return "nothing";
    GameObject* o = h.gameObject;
    while (o->parent() && o->parent()->name() != "Level") o = o->parent();
    return o->name();
  }
};

// Level 15 has one of everything: passengers, lights, traffic, a side road and railways.
TEST_F(LevelBuilderTest, BuildsEveryPartOfTheLevelUnderItsRoot) {
  scene.load(15, 1);
  const LevelDescription& level = *scene.builder->levelDescription();
  const LevelLayout& layout = *scene.builder->layout();

  // LevelData is filled before it wakes, so its copy of the time limit is the level's.
  EXPECT_EQ(scene.data->initPos.get(), &child("StartPoint"));
  EXPECT_FLOAT_EQ(scene.data->timetoReachWhenGameStart, level.timeLimit);
  EXPECT_EQ(scene.data->levelCompleteCollider.get(), &child("Finish"));
  EXPECT_EQ(scene.data->directionObj.get(), &child("RouteArrows"));
  EXPECT_NE(scene.root->getComponent<SavePointHandler>(), nullptr);

  GameObject& finish = child("Finish");
  EXPECT_TRUE(finish.compareTag("LC"));
  EXPECT_TRUE(finish.getComponent<BoxCollider>()->isTrigger());

  GameObject& pickup = child("Pickup");
  auto* trigger = pickup.getComponent<TrailerTrigger>();
  ASSERT_NE(trigger, nullptr);
  EXPECT_TRUE(pickup.getComponent<BoxCollider>()->isTrigger());
  EXPECT_NE(pickup.getComponent<MeshRenderer>(), nullptr);
  // The lit frame lies inside the trigger: touching any of it starts the pickup.
  {
    auto* box = pickup.getComponent<BoxCollider>();
    const Bounds frame = child("Pickup/BayFrame").getComponent<MeshRenderer>()->mesh->bounds();
    for (int axis : {0, 2}) {
      EXPECT_GE(frame.min[axis], box->center()[axis] - box->size()[axis] * 0.5f - 1e-3f) << axis;
      EXPECT_LE(frame.max[axis], box->center()[axis] + box->size()[axis] * 0.5f + 1e-3f) << axis;
      EXPECT_GT(frame.size()[axis], box->size()[axis] - 0.01f) << axis;
    }
  }
  EXPECT_EQ(pickup.getComponent<TrailerCoupler>()->trailer.get(), &child("Trailer"));
  EXPECT_EQ(trigger->truckTrailer.get(), &child("Trailer"));
  EXPECT_EQ(trigger->wheelColliderObject.get(), &child("Trailer/Wheels"));
  EXPECT_EQ(trigger->AllPassemgers.size(), static_cast<std::size_t>(level.passengers));

  // The trailer waits held still; its cargo is kinematic until the pickup, each with a sensor.
  GameObject& trailer = child("Trailer");
  EXPECT_TRUE(trailer.getComponent<Rigidbody>()->isKinematic());
  EXPECT_NE(trailer.getComponent<VehicleTrailer>(), nullptr);
  ASSERT_EQ(trigger->goodsToTransport.size(), static_cast<std::size_t>(level.cargo.count));
  for (const auto& g : trigger->goodsToTransport) {
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->getComponent<Rigidbody>()->isKinematic()) << g->name();
    EXPECT_NE(g->getComponent<BoxCollider>(), nullptr);
    EXPECT_NE(g->getComponent<LF>(), nullptr);
    EXPECT_EQ(g->parent(), &trailer);
  }

  std::vector<GameObject*> saves;
  for (const auto& c : child("SavePoints").children()) saves.push_back(c.get());
  ASSERT_EQ(saves.size(), level.savePoints.size());
  for (GameObject* s : saves) {
    EXPECT_EQ(s->name(), "SavePointCollider");
    EXPECT_TRUE(s->getComponent<BoxCollider>()->isTrigger());
    auto* sp = s->getComponent<SavePoint>();
    ASSERT_NE(sp, nullptr);
    ASSERT_TRUE(sp->savepointSprite);
    EXPECT_NE(sp->savepointSprite->getComponent<MeshRenderer>(), nullptr);  // the fade works on it
  }

  ASSERT_EQ(level.railways.size(), 2u);
  for (const char* name : {"Actors/Railway0", "Actors/Railway1"}) {
    GameObject& rail = child(name);
    EXPECT_TRUE(rail.findChild("TrainTrigger")->compareTag("TrainTrigger"));
    EXPECT_TRUE(rail.findChild("TrainCube")->compareTag("TrainCube"));
    EXPECT_NE(rail.findChild("TrainStart"), nullptr);
  }
  EXPECT_NE(scene.root->findChild("Actors/TrafficLight2/StopLine"), nullptr);
  EXPECT_NE(scene.root->findChild("Actors/TrafficPath" + std::to_string(layout.trafficPaths().size() - 1)), nullptr);
  EXPECT_NE(scene.root->findChild("Scenery"), nullptr);

  // Building again changes nothing.
  const std::size_t count = scene.root->children().size();
  scene.builder->build();
  EXPECT_EQ(scene.root->children().size(), count);
}

// Rays from above find the road under every trigger and the ground beside it; the road's
// surface is above the ground's, and wheels on the road see no "Ground".
TEST_F(LevelBuilderTest, TriggersStandOnTheRoadWithGroundBesideIt) {
  scene.load(10, 1);
  const LevelDescription& level = *scene.builder->levelDescription();
  const LevelLayout& layout = *scene.builder->layout();
  const Route& route = layout.route();
  const float half = layout.roadWidth() * 0.5f;

  std::vector<float> along = level.savePoints;
  along.insert(along.end(), {level.pickup, level.finish, level.start});
  for (float s : along) {
    SCOPED_TRACE(s);
    for (float lateral : {-half + 0.3f, 0.0f, half - 0.3f}) {
      const RaycastHit hit = below(route.offsetPoint(s, lateral));
      EXPECT_EQ(surfaceOf(hit), "Road");
      EXPECT_NEAR(hit.point.y, kRoadTop, 1e-3f);
    }
    for (float side : {-1.0f, 1.0f}) {
      const Vec3 beside = route.offsetPoint(s, side * (half + 4.0f));
      if (layout.pads().front().contains(Vec3(beside.x, kRoadTop, beside.z))) continue;  // the yard
      const RaycastHit hit = below(beside);
      EXPECT_EQ(surfaceOf(hit), "Ground");
      EXPECT_NEAR(hit.point.y, kGroundTop, 1e-3f);
    }
  }
  // The trailer stands in the yard, not on the ground.
  EXPECT_EQ(surfaceOf(below(layout.trailerPark().position + layout.trailerPark().forward() * 7.0f)), "Yard");
}

// The road, its kerbs and the fence collide piece by piece, each no larger than about a
// square of ground (160 m), so searches near the road are not slowed by colliders the size of
// the level; the road is still found under every trigger (above).
TEST_F(LevelBuilderTest, NoStaticColliderSpansTheLevel) {
  scene.load(15, 1);
  const Vec2 level = scene.builder->layout()->boundsMax() - scene.builder->layout()->boundsMin();
  ASSERT_GT(std::max(level.x, level.y), 600.0f);
  int pieces = 0;
  auto visit = [&](auto&& self, const GameObject& o) -> void {
    for (const auto& c : o.components()) {
      Vec3 lo{1e9f}, hi{-1e9f};
      if (const auto* mesh = dynamic_cast<const MeshCollider*>(c.get())) {
        for (const Vec3& v : mesh->vertices()) {
          lo = glm::min(lo, o.transform().transformPoint(v));
          hi = glm::max(hi, o.transform().transformPoint(v));
        }
      } else if (const auto* box = dynamic_cast<const BoxCollider*>(c.get())) {
        lo = -box->size() * 0.5f;
        hi = box->size() * 0.5f;
      } else {
        continue;
      }
      ++pieces;
      EXPECT_LE(std::max(hi.x - lo.x, hi.z - lo.z), 320.0f) << o.name();
    }
    for (const auto& child : o.children()) self(self, *child);
  };
  visit(visit, *scene.root);
  EXPECT_GT(pieces, 100);
}

TEST_F(LevelBuilderTest, AMissingLevelFileBuildsNothingAndSaysWhy) {
  std::vector<std::string> errors;
  const int id = Log::get().addListener([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  scene.load(99, 1);
  Log::get().removeListener(id);
  EXPECT_FALSE(scene.builder->built());
  EXPECT_EQ(scene.root->findChild("Road"), nullptr);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("level99.json"), std::string::npos) << errors.front();
}

}  // namespace
}  // namespace hauler
