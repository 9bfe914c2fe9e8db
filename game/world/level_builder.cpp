/*
 * Turns a level description into the object tree of a playable level. Data flows one way:
 * readDescription() fills desc_, a LevelLayout is computed from it, the builders place their
 * objects from that layout, and fillLevelData() hands the results to LevelData. The pointers to
 * the start, finish and arrows are set along the way and read only in that last step. An exception
 * from any stage ends in one handler that drops the description and the layout and reports the
 * content as broken.
 */
#include "game/world/level_builder.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/scene/asset_folder.h"
#include "game/level/level_data.h"
#include "game/level/save_point_handler.h"
#include "game/world/actor_check.h"
#include "game/world/build_parts.h"
#include "game/world/checkpoint_builder.h"
#include "game/world/level_edges.h"
#include "game/world/level_scenery.h"
#include "game/world/night_lighting.h"
#include "game/world/passenger_builder.h"
#include "game/world/pickup_builder.h"
#include "game/world/road_builder.h"
#include "game/world/scenery_animator_builder.h"
#include "game/world/traffic_car_builder.h"
#include "game/world/traffic_light_builder.h"
#include "game/world/train_builder.h"

namespace hauler {

void LevelBuilder::awake() { build(); }

// Returns false only when there is no asset folder, which is logged and leaves the level unbuilt.
// A missing or faulty file leaves as an exception for build() to report.
bool LevelBuilder::readDescription() {
  if (description) {
    // A copy, so changing the public description later does not alter the level that was built
    // from it.
    desc_ = std::make_unique<LevelDescription>(*description);
    return true;
  }
  const auto dir = AssetFolder::of(engine());
  if (dir.empty()) {
    logError("LevelBuilder on '", gameObject()->name(), "': no asset folder to read level ", level, " from");
    return false;
  }
  desc_ = std::make_unique<LevelDescription>(loadLevelDescription(levelFile(dir, level)));
  return true;
}

void LevelBuilder::build() {
  // built() looks at layout_, which stays null or is reset when a build does not succeed, so only
  // a successful build blocks another one.
  if (built()) return;
  try {
    if (!readDescription()) return;
    layout_ = std::make_unique<LevelLayout>(*desc_);
    // Every actor is checked before anything is built, so a fault never leaves half a level.
    checkActors(*layout_, desc_->source);
    if (!gameObject()->getComponent<SavePointHandler>()) gameObject()->addComponent<SavePointHandler>();
    Engine& e = engine();
    GameObject& root = *gameObject();
    buildRoads(e, root, *layout_);
    buildGround(e, root, *layout_);
    buildStart();
    buildTrailerAndPickup(e, root, *layout_);
    buildSavePoints(e, root, *layout_);
    finish_ = &buildFinish(e, root, *layout_);
    arrows_ = &buildRouteArrows(e, root, *desc_, *layout_);
    buildActors();
    buildScenery();
    addLevelEdges(e, root, *layout_, groundMaterial(e, layout_->theme()));
    if (layout_->night()) e.createObject("Night", &root).addComponent<NightLighting>();
    // Dereferences start_, finish_ and arrows_, so it has to follow buildStart(), buildFinish()
    // and buildRouteArrows().
    fillLevelData();
  } catch (const std::exception& e) {
    // The scene is thrown away rather than played with half a level.
    desc_.reset();
    layout_.reset();
    engine().scenes().reportBrokenContent("level " + std::to_string(level) + ": " + e.what());
  }
}

void LevelBuilder::buildStart() {
  start_ = &engine().createObject("StartPoint", gameObject());
  // Keeps the layout's place and heading but sets the height itself, 5 cm above the road top.
  placeAt(*start_, {raised(layout_->start().position, kRoadTop + 0.05f), layout_->start().yawDeg});
}

void LevelBuilder::buildActors() {
  GameObject& actors = engine().createObject("Actors", gameObject());
  buildTrafficLights(actors, *layout_);
  buildTrafficCars(actors, *layout_);
  buildRailways(actors, *layout_);
  buildCurveSigns(actors, *desc_, *layout_);
  // Gets the level root as its parent, unlike the other actors, which go under Actors.
  buildConveyor(*gameObject(), *layout_);
}

void LevelBuilder::buildScenery() {
  GameObject& scenery = engine().createObject("Scenery", gameObject());
  // Passes the number from the description, not the level field, which is not consulted for the
  // data when a description was supplied.
  addScenery(engine(), scenery, *layout_, desc_->number);
}

void LevelBuilder::fillLevelData() {
  auto* data = gameObject()->getComponent<LevelData>();
  // A LevelData that the scene already holds is kept and only the fields below are overwritten.
  if (!data) data = &gameObject()->addComponent<LevelData>();
  data->initPos = start_->ref();
  data->timeToReach = desc_->timeLimit;
  // LevelData takes this copy when it wakes; set here too for a LevelData that woke first.
  data->timetoReachWhenGameStart = desc_->timeLimit;
  data->levelCompleteCollider = finish_->ref();
  data->directionObj = arrows_->ref();
}

}  // namespace hauler
