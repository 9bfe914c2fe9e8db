#pragma once
// A flat test ground with builders for a truck and a hitched trailer.
#include "engine/vehicle/follow_camera.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_trailer.h"
#include "tests/engine/physics/physics_fixture.h"

namespace hauler::test {

/// Builds a 6 t truck (chassis box on a child object, as trucks are modelled) at `pos`.
inline GameObject& buildTruck(Engine& e, const Vec3& pos, const std::string& name = "Truck") {
  GameObject& truck = e.createObject(name);
  truck.setTag("Player");
  truck.transform().setPosition(pos);
  GameObject& chassis = e.createObject("Chassis", &truck);
  chassis.addComponent<BoxCollider>().setSize({2.4f, 1.2f, 7});
  truck.addComponent<Rigidbody>().setDrag(0.05f);
  truck.addComponent<VehicleController>();
  return truck;
}

/// Builds a trailer behind `truck`, coupled at the truck's rear.
inline GameObject& buildTrailer(Engine& e, GameObject& truck) {
  GameObject& trailer = e.createObject("Trailer");
  trailer.transform().setPosition(truck.transform().position() + Vec3(0, 0, -8.0f));
  trailer.addComponent<BoxCollider>().setSize({2.4f, 1.2f, 8});
  trailer.addComponent<Rigidbody>().setDrag(0.05f);
  auto& t = trailer.addComponent<VehicleTrailer>();
  t.truck = Ref<Rigidbody>(std::static_pointer_cast<Rigidbody>(truck.getComponent<Rigidbody>()->shared_from_this()));
  t.hitchPoint = {0, 0, 4.5f};  // 0.5 m behind the truck's tail, at truck-local z = -3.5
  return trailer;
}

class VehicleFixture : public PhysicsFixture {
 protected:
  VehicleFixture() {
    GameObject& g = staticBox("Ground", {0, -0.5f, 0}, {2000, 1, 2000});
    g.setTag("Ground");
  }
  GameObject& truck(const Vec3& pos = {0, 1.2f, 0}) { return buildTruck(*engine, pos); }
  static VehicleController& vc(GameObject& t) { return *t.getComponent<VehicleController>(); }
  /// Seconds of driving at 60 frames per second.
  void drive(double s) { seconds(s); }
};

}  // namespace hauler::test
