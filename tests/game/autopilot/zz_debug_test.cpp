/*
 * Drives one level with the autopilot and prints, about once per second of game time, where the
 * truck is and which movers and trains are around it. The level and truck numbers come from
 * environment variables, and without a level the test skips itself. It asserts nothing, so its
 * result is the printed log.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstdio>
#include "engine/path/path_mover.h"
#include "game/actors/ai_behaviour_car.h"
#include "game/actors/move_train.h"
#include "tests/game/world/drive_scene.h"
#include "tests/support/engine_fixture.h"
namespace hauler { namespace {
class ZzDebug : public test::EngineFixture {};
TEST_F(ZzDebug, Run) {
  const char* l = std::getenv("DBG_LEVEL"); const char* t = std::getenv("DBG_TRUCK");
  if (!l) GTEST_SKIP();
  test::DriveScene scene(*engine, HAULER_SOURCE_DATA_DIR);
  scene.load(std::atoi(l), std::atoi(t));
  Autopilot& pilot = scene.autopilot();
  double next = 0;
  // The cap of 400 seconds of game time ends the run even when the truck is stuck, so the log
  // still closes.
  while (!scene.done() && engine->time().timeExact() < 400) {
    engine->frame(test::DriveScene::kFrame);
    if (engine->time().timeExact() >= next) {
      next += 1.0;
      Vec3 p = scene.truck->transform().position();
      std::printf("t=%.0f prog=%.1f speed=%.1f pos=(%.1f,%.1f)", engine->time().timeExact(), pilot.progress(), glm::length(scene.truckBody().velocity()), p.x, p.z);
      std::vector<PathMover*> movers; scene.root->getComponentsInChildren(movers, true);
      // Paused movers are listed at whatever distance, moving ones only within 25 units.
      for (auto* m : movers) { Vec3 c = m->transform().position(); float d = glm::length(c - p); if (d < 25 || (m->isPaused())) { auto* ai = m->gameObject()->getComponent<AI_behaviourCar>(); std::string h = ai && ai->mbPause && ai->_hit.gameObject ? ai->_hit.gameObject->name() + "@" + std::to_string(ai->_hit.distance) : "-"; std::printf(" [%s d=%.1f paused=%d hit=%s]", m->gameObject()->name().c_str(), d, m->isPaused(), h.c_str()); } }
      std::vector<MoveTrain*> trains; scene.root->getComponentsInChildren(trains, true);
      for (auto* tr : trains) { Vec3 c = tr->transform().position(); std::printf(" {train d=%.1f moving=%d}", glm::length(c - p), tr->moveTrain); }
      std::printf("\n");
    }
  }
}
}}
