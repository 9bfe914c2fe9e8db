/*
 * Builds the cars that drive along the layout's traffic paths. One set of meshes and painted looks
 * is made first and shared by all cars; each path then gets its own object, and its cars are
 * created beneath it. Every car receives a collision box, a kinematic body, a mover and a probe
 * point, and then its own copy of the path beginning at its starting place. Open lanes also get a
 * TrafficLoop that holds the lane and references to its cars.
 */
#include "game/world/traffic_car_builder.h"

#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/core/engine.h"
#include "engine/path/path_mover.h"
#include "engine/physics/rigidbody.h"
#include "game/actors/ai_behaviour_car.h"
#include "game/actors/traffic_loop.h"
#include "game/world/build_parts.h"
#include "game/world/level_layout.h"
#include "game/world/level_materials.h"
#include "game/world/mesh_batch.h"

namespace hauler {

namespace {

constexpr Vec3 kBody{1.9f, 1.4f, kTrafficCarLength};
constexpr float kWheelRadius = 0.36f;
constexpr float kProbeHeight = 1.0f;

constexpr Color kPaints[] = {rgb(200, 40, 40), rgb(40, 90, 190),  rgb(235, 235, 235),
                             rgb(40, 40, 44),  rgb(240, 180, 30), rgb(60, 150, 80)};

struct CarMeshes {
  std::shared_ptr<Mesh> body, glass, wheels, front, rear;
  std::vector<PaintedLooks> looks;  // one a paint
};

CarMeshes carMeshes(Engine& e) {
  CarMeshes m;
  MeshBatch body, glass, wheels, front, rear;
  body.add(*meshes::box({kBody.x, 0.7f, kBody.z}), glm::translate(Mat4(1), {0, 0.65f, 0}));
  body.add(*meshes::box({kBody.x - 0.2f, 0.55f, 2.2f}), glm::translate(Mat4(1), {0, 1.27f, -0.2f}));
  // Slightly wider than the cabin (1.74 m against 1.7 m) but shorter, so the glass shows 2 cm
  // proud on the sides only.
  glass.add(*meshes::box({kBody.x - 0.16f, 0.42f, 2.0f}), glm::translate(Mat4(1), {0, 1.3f, -0.2f}));
  // The cylinder's axis runs along y; this turns it onto x, the axle's direction.
  const Mat4 sideways = glm::rotate(Mat4(1), glm::radians(90.0f), Vec3(0, 0, 1));
  for (float z : {1.35f, -1.35f})
    for (float x : {-0.86f, 0.86f})
      wheels.add(*meshes::cylinder(kWheelRadius, 0.26f, 14), glm::translate(Mat4(1), {x, kWheelRadius, z}) * sideways);
  for (float x : {-0.65f, 0.65f}) {
    // Centred 1 cm beyond the bumper and 4 cm thick, the lamps sink slightly into the body and
    // stand out 3 cm.
    front.add(*meshes::box({0.36f, 0.16f, 0.04f}), glm::translate(Mat4(1), {x, 0.75f, kBody.z * 0.5f + 0.01f}));
    rear.add(*meshes::box({0.36f, 0.16f, 0.04f}), glm::translate(Mat4(1), {x, 0.8f, -kBody.z * 0.5f - 0.01f}));
  }
  m.body = body.build();
  m.glass = glass.build();
  m.wheels = wheels.build();
  m.front = front.build();
  m.rear = rear.build();
  for (const Color paint : kPaints)
    m.looks.emplace_back(
        e, std::initializer_list<PartLook>{{m.body, colorMaterial(e, paint, 0.5f), "Paint"},
                                           {m.glass, colorMaterial(e, rgb(40, 60, 80), 0.8f), "Glass"},
                                           {m.wheels, colorMaterial(e, rgb(22, 22, 22), 0.05f), "Wheels"}});
  return m;
}

PathMover& buildCar(Engine& e, GameObject& parent, const CarMeshes& m, int index, float speed) {
  GameObject& car = e.createObject("TrafficCar" + std::to_string(index), &parent);
  // Paints repeat in order: with six of them, car 6 looks like car 0.
  m.looks[static_cast<std::size_t>(index) % m.looks.size()].dress(e, car);
  addRenderer(e.createObject("Headlights", &car), m.front, glowMaterial(e, rgb(255, 250, 220)), false);
  addRenderer(e.createObject("Taillights", &car), m.rear, glowMaterial(e, rgb(220, 30, 30)), false);
  // The box spans heights 0.15 to 1.55 m, leaving a gap above the road and reaching the cabin
  // roof.
  addBox(car, {0, kBody.y * 0.5f + 0.15f, 0}, kBody, false);
  auto& body = car.addComponent<Rigidbody>();
  body.setMass(1200);
  body.setKinematic(true);
  auto& mover = car.addComponent<PathMover>();
  mover.speed = speed;
  mover.turnSpeed = 120;
  // The probe point sits 15 cm ahead of the car's own box, at z = 2.25, so that it starts outside
  // it.
  GameObject& origin = e.createObject("ProbeOrigin", &car);
  // At the height of a truck's chassis and a trailer's frame, so the probes meet them.
  origin.transform().setLocalPosition({0, kProbeHeight, kBody.z * 0.5f + 0.15f});
  car.addComponent<AI_behaviourCar>()._origin = origin.ref();
  return mover;
}

/// The part of `points` a car starts on: from `first` on (open), or turned round to begin
/// there (closed).
std::vector<Vec3> startingAt(const std::vector<Vec3>& points, std::size_t first, bool closed) {
  // With points A B C D and `first` 2, an open path gives C D and a closed one C D A B. `first`
  // must not exceed the number of points.
  std::vector<Vec3> out(points.begin() + static_cast<std::ptrdiff_t>(first), points.end());
  if (closed) out.insert(out.end(), points.begin(), points.begin() + static_cast<std::ptrdiff_t>(first));
  return out;
}

}  // namespace

void buildTrafficCars(GameObject& actors, const LevelLayout& layout) {
  if (layout.trafficPaths().empty()) return;
  Engine& e = actors.engine();
  const CarMeshes m = carMeshes(e);
  // `carIndex` runs on across paths, so car names stay unique and the paints carry on from one
  // path to the next.
  int pathIndex = 0, carIndex = 0;
  for (const TrafficPath& p : layout.trafficPaths()) {
    const std::string name = "TrafficPath" + std::to_string(pathIndex++);
    GameObject& path = e.createObject(name, &actors);
    path.transform().setPosition(p.points.front());
    // Stays null for a closed path, whose cars simply keep circling; each later use checks for
    // that.
    TrafficLoop* loop = p.closed ? nullptr : &path.addComponent<TrafficLoop>();
    if (loop) loop->lane = p.points;
    // From km/h to m/s: 36 becomes 10.
    const float speed = p.speedKmh / 3.6f;
    for (int k = 0; k < p.cars; ++k) {
      PathMover& mover = buildCar(e, path, m, carIndex++, speed);
      // Spread along the path; on an open lane the last stretch is left free for the first car
      // to come back to.
      const std::size_t n = p.points.size() - 1;
      // Cars are spread by point index, so their gaps are even only where the points are. Eleven
      // points and three cars give starts 0, 3 and 6.
      const auto first =
          static_cast<std::size_t>(static_cast<float>(k) * static_cast<float>(n) / static_cast<float>(p.cars));
      // The cap at n - 1 leaves an open path at least two points, so that the car has somewhere to
      // drive.
      mover.setPath(startingAt(p.points, std::min(first, n - 1), p.closed), p.closed);
      if (loop) loop->cars.push_back(componentRef(mover));
    }
  }
}

}  // namespace hauler
