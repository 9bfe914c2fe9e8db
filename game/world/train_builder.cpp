/*
 * Assembles every railway of the layout: a kinematic train, the trigger boxes that control it and
 * a stop signal beside the track. buildRailways() makes the signal before the train because
 * MoveTrain is given a reference to it. Cars are separate objects for their colliders, while their
 * looks are merged into a few meshes in the train's own axes. Every railway after the first starts
 * with its train inactive and gets an extra trigger further up the road to wake it.
 */
#include "game/world/train_builder.h"

#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "game/actors/move_train.h"
#include "game/actors/stopper_pose.h"
#include "game/actors/train_wake.h"
#include "game/world/actor_check.h"
#include "game/world/build_parts.h"
#include "game/world/level_layout.h"
#include "game/world/level_materials.h"
#include "game/world/mesh_batch.h"

namespace hauler {

namespace {

// The 0.8 m taken off the length is the gap between neighbouring cars, 0.4 m at each end.
constexpr Vec3 kCarBox{3.0f, 3.6f, kTrainCarLength - 0.8f};

void trigger(GameObject& o, const PlacedBox& box, const char* tag) {
  placeAt(o, box.pose);
  o.setTag(tag);
  addBox(o, box.center, box.size, true);
  // Traffic halts at trigger boxes its probes can see, so without this it would stop at these
  // invisible ones.
  hideFromTrafficProbes(o);
}

std::shared_ptr<AnimatorController> stopperController() {
  // Built on first use and shared by all stoppers, so a change to it reaches each of them.
  static const auto controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->addState("Lowering", 1.5f, false);
    c->addState("Stopped");
    c->addTransition("Lowering", "Stopped", 0).afterExitTime();
    return c;
  }();
  return controller;
}

void buildTrainCars(Engine& e, GameObject& train, const RailwayPlace& r) {
  MeshBatch paint, loco, windows, wheels;
  const Mat4 sideways = glm::rotate(Mat4(1), glm::radians(90.0f), Vec3(0, 0, 1));
  for (int k = 0; k < r.crossing.trainCars; ++k) {
    // The train's origin is its front and the cars trail along -z: car 0 is centred half a car
    // length back, car 1 one and a half.
    const float z = -(static_cast<float>(k) + 0.5f) * kTrainCarLength;
    GameObject& car = e.createObject("Car" + std::to_string(k), &train);
    car.transform().setLocalPosition({0, 0, z});
    // Centred at z 0 because the collider lives in the car's axes; the shell below carries z
    // because its mesh belongs to the train. Both span heights 0.5 to 4.1 m.
    addBox(car, {0, kCarBox.y * 0.5f + 0.5f, 0}, kCarBox, false);
    MeshBatch& shell = k == 0 ? loco : paint;
    shell.add(*meshes::box(kCarBox), glm::translate(Mat4(1), {0, kCarBox.y * 0.5f + 0.5f, z}));
    // Five windows a side, at -4, -2, 0, 2 and 4 m from the car's centre. Each pane is 0.04 m
    // thick and centred 0.02 m outside the wall, so it rests on the surface instead of flickering
    // within it.
    for (float side : {-1.0f, 1.0f})
      for (float w = -4.0f; w <= 4.01f; w += 2.0f)
        windows.add(*meshes::box({0.04f, 0.8f, 1.3f}),
                    glm::translate(Mat4(1), {side * (kCarBox.x * 0.5f + 0.02f), 3.0f, z + w}));
    for (float wz : {-4.6f, -3.4f, 3.4f, 4.6f})
      for (float x : {-1.1f, 1.1f})
        wheels.add(*meshes::cylinder(0.45f, 0.2f, 12), glm::translate(Mat4(1), {x, 0.45f, z + wz}) * sideways);
  }
  // The locomotive's windscreen.
  windows.add(*meshes::box({2.4f, 0.9f, 0.04f}), glm::translate(Mat4(1), {0, 3.1f, 0.02f}));
  addRenderer(train, loco.build(), colorMaterial(e, rgb(210, 60, 30), 0.4f));
  // A train of one car is all locomotive and leaves this batch empty.
  if (!paint.empty())
    addRenderer(e.createObject("Coaches", &train), paint.build(), colorMaterial(e, rgb(60, 110, 160), 0.4f));
  addRenderer(e.createObject("Windows", &train), windows.build(), colorMaterial(e, rgb(30, 40, 55), 0.8f), false);
  addRenderer(e.createObject("Bogies", &train), wheels.build(), colorMaterial(e, rgb(30, 30, 30), 0.1f));
}

GameObject& buildStopper(Engine& e, GameObject& rail, const RailwayPlace& r) {
  GameObject& stopper = e.createObject("Stopper", &rail);
  // Beside the track where the train comes to rest, on its right.
  const float haltAt =
      glm::dot(r.stopMarker.pose.position - r.junction, r.trackDirection) + r.crossing.trainSpeed * 5.0f;
  // The track direction turned a quarter: a train heading along +z has its right at +x.
  const Vec3 right{r.trackDirection.z, 0, -r.trackDirection.x};
  // Halting is taken as five seconds of travel at full speed past the marker. With the marker 20 m
  // beyond the junction and a speed of 10, haltAt is 70 and the signal stands at 74 m, turned to
  // face the oncoming train.
  stopper.transform().setPositionAndRotation(r.junction + r.trackDirection * (haltAt + 4.0f) + right * 3.2f,
                                             Pose{{}, r.trainStart.yawDeg + 180}.rotation());
  // The junction's own height came along in the line above; this puts the pole's foot on the
  // road's level.
  stopper.transform().setPosition({stopper.transform().position().x, kRoadTop, stopper.transform().position().z});
  addRenderer(stopper, boxMesh({0.18f, 5.0f, 0.18f}, {0, 2.5f, 0}), colorMaterial(e, rgb(230, 230, 230), 0.2f));
  GameObject& arm = e.createObject("Arm", &stopper);
  arm.transform().setLocalPosition({0, 4.6f, 0.12f});
  MeshBatch stripes;
  // Four boxes laid end to end from 0.025 to 1.825 m. They start at the arm's origin by the pole,
  // so turning the arm object swings it from that end.
  for (int k = 0; k < 4; ++k)
    stripes.add(*meshes::box({0.45f, 0.28f, 0.06f}),
                glm::translate(Mat4(1), {0.25f + 0.45f * static_cast<float>(k), 0, 0}));
  addRenderer(arm, stripes.build(), colorMaterial(e, rgb(220, 40, 30), 0.2f));
  GameObject& lamp = e.createObject("Lamp", &stopper);
  lamp.transform().setLocalPosition({0, 3.9f, 0.14f});
  addRenderer(lamp, meshes::sphere(0.16f, 8, 12), glowMaterial(e, rgb(255, 40, 30)), false);
  lamp.setActive(false);
  auto& anim = stopper.addComponent<Animator>();
  anim.setController(stopperController());
  anim.setEnabled(false);
  auto& pose = stopper.addComponent<StopperPose>();
  pose.arm = arm.ref();
  pose.lamp = lamp.ref();
  return stopper;
}

}  // namespace

void buildRailways(GameObject& actors, const LevelLayout& layout) {
  Engine& e = actors.engine();
  int i = 0;
  for (const RailwayPlace& r : layout.railways()) {
    GameObject& rail = e.createObject("Railway" + std::to_string(i), &actors);
    rail.transform().setPosition({r.junction.x, kRoadTop, r.junction.z});
    placeAt(e.createObject("TrainStart", &rail), r.trainStart);
    trigger(e.createObject("TrainTrigger", &rail), r.trigger, "TrainTrigger");
    trigger(e.createObject("TrainCube", &rail), r.stopMarker, "TrainCube");
    GameObject& stopper = buildStopper(e, rail, r);

    GameObject& train = e.createObject("Train", &rail);
    // Later trains wait unborn until the truck is on its way to their crossing.
    if (i > 0) train.setActive(false);
    placeAt(train, r.trainStart);
    auto& body = train.addComponent<Rigidbody>();
    body.setMass(40000);
    // Moved by MoveTrain rather than by forces, so hitting something does not push it off the
    // track.
    body.setKinematic(true);
    buildTrainCars(e, train, r);
    auto& move = train.addComponent<MoveTrain>();
    move.moveUnitsperSeccond = r.velocity;
    // The velocity is a world vector, so the train's own rotation must not be applied to it again.
    move.space = Space::World;
    move.trainStoperAnim = stopper.ref();
    if (i > 0) {
      // A copy of the start trigger keeps its size and centre; only the pose is replaced, by a
      // point in the truck's lane kTrainWakeBefore metres ahead of that trigger.
      PlacedBox wake = r.trigger;
      const Route& route = layout.route();
      const float s = r.crossing.at - r.crossing.triggerBefore - kTrainWakeBefore;
      wake.pose = {route.offsetPoint(s, layout.laneOffset()), route.headingAt(s)};
      wake.pose.position.y = kRoadTop;
      GameObject& w = e.createObject("TrainWake", &rail);
      // Left untagged so it cannot be mistaken for a TrainTrigger; the TrainWake component gives
      // it its purpose.
      trigger(w, wake, "Untagged");
      w.addComponent<TrainWake>().train = train.ref();
    }
    ++i;
  }
}

}  // namespace hauler
