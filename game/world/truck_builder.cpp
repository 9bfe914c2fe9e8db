#include "game/world/truck_builder.h"

#include "game/world/truck_details.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/asset_folder.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/level/lf.h"
#include "game/world/build_parts.h"
#include "game/world/level_materials.h"
#include "game/world/mesh_batch.h"

namespace hauler {

namespace {

// Parts that make up the truck's solid shape; the rest (mirrors, exhausts, spoilers) only show.
bool isSolidPart(const std::string& name) { return name == "chassis" || name == "cab" || name == "sleeper"; }
bool isLamp(const std::string& name) {
  return name.find("light") != std::string::npos || name.find("Light") != std::string::npos;
}
bool isGlass(const std::string& name) {
  return name.find("windscreen") != std::string::npos || name.find("window") != std::string::npos;
}
bool isChrome(const std::string& name) {
  return name.find("chrome") != std::string::npos || name.find("Chrome") != std::string::npos;
}

// A part's mesh filling its size: boxes and ramps as they are, cylinders stretched from a unit
// one turned onto their axis.
std::shared_ptr<Mesh> partMesh(const TruckPart& part) {
  switch (part.shape) {
    case PartShape::Wedge:
      return meshes::wedge(part.size);
    case PartShape::Cylinder: {
      Mat4 turn(1);
      if (part.axis == 0) turn = glm::rotate(Mat4(1), glm::radians(90.0f), Vec3(0, 0, 1));
      if (part.axis == 2) turn = glm::rotate(Mat4(1), glm::radians(90.0f), Vec3(1, 0, 0));
      MeshBatch b;
      b.add(*meshes::cylinder(0.5f, 1, 16), glm::scale(Mat4(1), part.size) * turn);
      return b.build();
    }
    case PartShape::Box:
      break;
  }
  return meshes::box(part.size);
}

void addCollider(GameObject& o, const Vec3& size) {
  o.setTag("Player");
  o.addComponent<BoxCollider>().setSize(size);
}

}  // namespace

VehicleSpec vehicleSpecOf(const TruckDescription& t) {
  VehicleSpec s;
  s.mass = t.handling.mass;
  s.engineForce = t.handling.engineForce;
  s.topSpeedKmh = t.handling.topSpeedKmh;
  s.maxSteerDeg = t.handling.maxSteerDeg;
  s.brakeForce = t.handling.brakeForce;
  s.suspensionStiffness = t.wheels.suspensionStiffness;
  s.suspensionRelaxation = t.wheels.suspensionDamping;
  s.suspensionCompression = t.wheels.suspensionDamping * 0.65f;
  float mount = 0;
  for (const TruckWheel& w : t.wheels.wheels) mount += w.position.y;
  mount /= static_cast<float>(std::max<std::size_t>(1, t.wheels.wheels.size()));
  // Below the axles' mounts: a low centre of mass keeps a loaded truck on its wheels in turns.
  s.centerOfMass = {0, mount - 0.35f, 0};
  s.wheels.clear();
  for (const TruckWheel& w : t.wheels.wheels)
    s.wheels.push_back({w.position, t.wheels.radius, t.wheels.suspensionRest, w.steered, !w.steered});
  return s;
}

Vec3 TruckBuilder::hitchPoint() const { return desc_ ? desc_->hitch : Vec3{0, 1.2f, -2.0f}; }

void TruckBuilder::awake() { build(); }

void TruckBuilder::build() {
  if (built()) return;
  try {
    if (description) {
      desc_ = std::make_unique<TruckDescription>(*description);
    } else {
      const auto dir = AssetFolder::of(engine());
      if (dir.empty()) {
        logError("TruckBuilder on '", gameObject()->name(), "': no asset folder to read truck ", truck, " from");
        return;
      }
      desc_ = std::make_unique<TruckDescription>(loadTruckDescription(truckFile(dir, truck)));
    }
    buildParts();
  } catch (const std::exception& e) {
    // The scene is thrown away rather than played with half a truck.
    desc_.reset();
    engine().scenes().reportBrokenContent("truck " + std::to_string(truck) + ": " + e.what());
  }
}

void TruckBuilder::buildParts() {
  Engine& e = engine();
  GameObject& truckObj = *gameObject();
  if (truckObj.tag() == "Untagged") truckObj.setTag("Player");
  const TruckDescription& t = *desc_;

  GameObject& body = e.createObject("Body", &truckObj);
  // The solid shape first, in the order of the file, so the truck's body is the same whatever
  // the looks round it.
  for (const HullBox& box : t.hull) {
    GameObject& o = e.createObject(box.name, &body);
    o.transform().setLocalPosition(box.center);
    addCollider(o, box.size);
  }
  // The parts keep objects of their own (colliders, names); their looks are one painted mesh.
  MeshBatch looks;
  for (const TruckPart& part : t.parts) {
    GameObject& o = e.createObject(part.name, &body);
    o.transform().setLocalPosition(part.center);
    if (part.yawDeg != 0) o.transform().setLocalRotation(quatFromEuler({0, part.yawDeg, 0}));
    const auto material = isLamp(part.name)     ? glowMaterial(e, part.color)
                          : isGlass(part.name)  ? colorMaterial(e, part.color, 0.8f)
                          : isChrome(part.name) ? colorMaterial(e, part.color, 0.9f)
                                                : colorMaterial(e, part.color, 0.35f);
    if (const auto paint = paintOf(*material))
      looks.add(*partMesh(part), placeYaw(part.center, part.yawDeg), &*paint);
    else
      addRenderer(o, partMesh(part), material);
    if (t.hull.empty() && isSolidPart(part.name)) addCollider(o, part.size);
  }
  if (!looks.empty()) addRenderer(body, looks.build(), paintedMaterial(e));

  addTruckDetails(e, body, t);
  addHeadlightBeams(e, body, t);

  auto& rb =
      truckObj.getComponent<Rigidbody>() ? *truckObj.getComponent<Rigidbody>() : truckObj.addComponent<Rigidbody>();
  rb.setMass(t.handling.mass);
  rb.setDrag(0.05f);

  auto& vc = truckObj.getComponent<VehicleController>() ? *truckObj.getComponent<VehicleController>()
                                                        : truckObj.addComponent<VehicleController>();
  vc.spec = vehicleSpecOf(t);

  GameObject& wheels = e.createObject("Wheels", &truckObj);
  MeshBatch tyre, hub;
  const Mat4 sideways = glm::rotate(Mat4(1), glm::radians(90.0f), Vec3(0, 0, 1));
  tyre.add(*meshes::cylinder(t.wheels.radius, t.wheels.width, 20), sideways);
  hub.add(*meshes::cylinder(t.wheels.radius * 0.55f, t.wheels.width + 0.04f, 12), sideways);
  const PaintedLooks wheelLooks(e, {{tyre.build(), colorMaterial(e, t.wheels.color, 0.05f), "Tyre"},
                                    {hub.build(), colorMaterial(e, rgb(190, 190, 196), 0.6f), "Hub"}});
  vc.wheelVisuals.clear();
  for (std::size_t i = 0; i < vc.spec.wheels.size(); ++i) {
    const WheelSpec& w = vc.spec.wheels[i];
    GameObject& wheel = e.createObject("Wheel" + std::to_string(i), &wheels);
    wheel.transform().setLocalPosition(w.position - Vec3(0, w.suspensionRestLength, 0));
    wheelLooks.dress(e, wheel);
    vc.wheelVisuals.push_back(wheel.ref());
  }

  GameObject& hitch = e.createObject("Hitch", &truckObj);
  hitch.transform().setLocalPosition(t.hitch);
  auto& plate = hitch.addComponent<MeshRenderer>();
  MeshBatch fifthWheel;
  fifthWheel.add(*meshes::cylinder(0.45f, 0.1f, 16), glm::translate(Mat4(1), {0, -0.05f, 0}));
  plate.mesh = fifthWheel.build();
  plate.setSharedMaterial(colorMaterial(e, rgb(50, 50, 54), 0.4f));

  vc.applySpec();
  // A truck that tips over onto the ground ends the attempt, as a lost crate does; this sensor
  // also keeps crashes possible after a continue has frozen the cargo.
  if (!truckObj.getComponent<LF>()) truckObj.addComponent<LF>();
}

}  // namespace hauler
