/*
 * Builds each traffic light of the layout as a pole with a housing, three lamps and a stop line,
 * and wires the parts into its TrafficSignalController. The controller is added and given its
 * starting state first, then the builders store references to the lamps and the stop line in it. A
 * flashing light differs in three ways: its signal type is yellow, its stop line has no collision
 * box, and its red and green lamps are switched off at the end.
 */
#include "game/world/traffic_light_builder.h"

#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/core/engine.h"
#include "game/actors/traffic_signal_controller.h"
#include "game/world/build_parts.h"
#include "game/world/level_layout.h"
#include "game/world/level_materials.h"
#include "game/world/mesh_batch.h"

namespace hauler {

namespace {

constexpr float kHousingY = 3.9f;
constexpr float kLampStep = 0.46f;
constexpr float kLampFront = 0.2f;  // in front of the housing's face
constexpr float kBarrierHeight = 1.6f;

// Each lamp has its own outline, so the signals can be told apart by shape as well as by colour.
std::shared_ptr<Mesh> lampShape(Signals lamp) {
  MeshBatch b;
  // Turns the cylinder's axis from y to z, so that its flat side faces the road user.
  const Mat4 facing = glm::rotate(Mat4(1), glm::radians(90.0f), Vec3(1, 0, 0));
  switch (lamp) {
    case Signals::Red:  // a square: "stop"
      b.add(*meshes::box({0.34f, 0.34f, 0.04f}), Mat4(1));
      break;
    case Signals::Yellow:  // a diamond
      b.add(*meshes::box({0.27f, 0.27f, 0.04f}), glm::rotate(Mat4(1), glm::radians(45.0f), Vec3(0, 0, 1)));
      break;
    default:  // a disc
      b.add(*meshes::cylinder(0.18f, 0.04f, 20), facing);
      break;
  }
  return b.build();
}

GameObject& lamp(Engine& e, GameObject& housing, const char* name, Signals kind, float y, Color color) {
  GameObject& o = e.createObject(name, &housing);
  // The lamp's front ends at z = 0.24 and the dark slot's at 0.215, so a lit lamp covers its slot
  // without flickering against it.
  o.transform().setLocalPosition({0, y, kLampFront + 0.02f});
  addRenderer(o, lampShape(kind), glowMaterial(e, color), false);
  if (kind == Signals::Red) {
    // A white bar across the red lamp, like a no-entry sign.
    GameObject& bar = e.createObject("Bar", &o);
    // The lamp is 4 cm thick, so its face is at 0.02; the 1 cm bar spans 0.02 to 0.03 and rests on
    // it.
    bar.transform().setLocalPosition({0, 0, 0.025f});
    addRenderer(bar, meshes::box({0.26f, 0.07f, 0.01f}), glowMaterial(e, rgb(255, 255, 255)), false);
  }
  return o;
}

void buildHousing(Engine& e, GameObject& light, TrafficSignalController& c) {
  MeshBatch steel;
  steel.add(*meshes::cylinder(0.1f, kHousingY, 12), glm::translate(Mat4(1), {0, kHousingY * 0.5f, 0}));
  steel.add(*meshes::box({0.56f, 1.5f, 0.36f}), glm::translate(Mat4(1), {0, kHousingY, 0}));
  addRenderer(light, steel.build(), colorMaterial(e, rgb(36, 38, 40), 0.3f));
  // Dark lamp slots, so an unlit lamp still shows where it sits.
  MeshBatch slots;
  const Mat4 facing = glm::rotate(Mat4(1), glm::radians(90.0f), Vec3(1, 0, 0));
  // The slots sit at heights 3.44, 3.9 and 4.36, which must match the lamp heights passed below.
  // Both use kLampStep, so changing it moves them together.
  for (int k = -1; k <= 1; ++k)
    slots.add(*meshes::cylinder(0.2f, 0.03f, 20),
              glm::translate(Mat4(1), {0, kHousingY + static_cast<float>(k) * kLampStep, kLampFront}) * facing);
  GameObject& housing = e.createObject("Housing", &light);
  addRenderer(housing, slots.build(), colorMaterial(e, rgb(70, 72, 70), 0.5f), false);
  c._goRedLight = lamp(e, housing, "Red", Signals::Red, kHousingY + kLampStep, rgb(255, 40, 30)).ref();
  c._goYellowLight = lamp(e, housing, "Yellow", Signals::Yellow, kHousingY, rgb(255, 196, 20)).ref();
  c._goGreenLight = lamp(e, housing, "Green", Signals::Green, kHousingY - kLampStep, rgb(40, 235, 90)).ref();
}

void buildStopLine(Engine& e, GameObject& light, const TrafficLightPlace& t, TrafficSignalController& c) {
  GameObject& stop = e.createObject("StopLine", &light);
  // The pose comes from the layout, as the pole's does, and is not an offset from the pole like
  // the lamp positions.
  stop.transform().setPositionAndRotation(t.stopLine.pose.position, t.stopLine.pose.rotation());
  const Vec3 size = t.stopLine.size;
  addRenderer(stop, boxMesh({size.x, 0.02f, size.z}, t.stopLine.center), colorMaterial(e, rgb(240, 240, 240), 0.02f),
              false);
  // Only a light that changes phase gets the box, which rises from 0 to 1.6 m. For a flashing one
  // `_goCrossLIne` stays unset, so code using it must allow for that.
  if (!t.light.flashing) {
    addBox(stop, {t.stopLine.center.x, kBarrierHeight * 0.5f, 0}, {size.x, kBarrierHeight, size.z}, true);
    c._goCrossLIne = stop.ref();
  }
}

}  // namespace

void buildTrafficLights(GameObject& actors, const LevelLayout& layout) {
  Engine& e = actors.engine();
  int i = 0;
  for (const TrafficLightPlace& t : layout.trafficLights()) {
    GameObject& light = e.createObject("TrafficLight" + std::to_string(i++), &actors);
    light.transform().setPositionAndRotation(t.pole.position, t.pole.rotation());
    auto& c = light.addComponent<TrafficSignalController>();
    c.eSignalTypeState.eSignalType = t.light.flashing ? Signals::Yellow : Signals::Red;
    // The starting phase: 0 when the light begins on red, 1 otherwise.
    c.Mypos = t.light.startRed ? 0 : 1;
    c.miLightTimer = t.light.phaseSeconds;
    buildHousing(e, light, c);
    buildStopLine(e, light, t, c);
    if (t.light.flashing) {
      // A flashing light starts dark but for its yellow lamp.
      c._goRedLight->setActive(false);
      c._goGreenLight->setActive(false);
    }
  }
}

}  // namespace hauler
