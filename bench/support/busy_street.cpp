/*
 * Builds the physics scenes for the benchmarks out of engine objects, colliders and rigid bodies.
 * One function sets up a complete rig, linking the trailer to the truck's body and loading it with
 * crates, and leaves the controls set; the other adds a single car body per call. Neither steps
 * the engine, so the caller decides when frames run.
 */
#include "bench/support/busy_street.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_trailer.h"

namespace hauler::bench {

void buildRig(Engine& e) {
  GameObject& ground = e.createObject("Ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.addComponent<BoxCollider>().setSize({2000, 1, 2000});
  GameObject& truck = e.createObject("Truck");
  truck.transform().setPosition({0, 1.2f, 0});
  e.createObject("Chassis", &truck).addComponent<BoxCollider>().setSize({2.4f, 1.2f, 7});
  auto& truckBody = truck.addComponent<Rigidbody>();
  auto& controller = truck.addComponent<VehicleController>();
  GameObject& trailer = e.createObject("Trailer");
  trailer.transform().setPosition({0, 1.2f, -8});
  trailer.addComponent<BoxCollider>().setSize({2.4f, 1.2f, 8});
  trailer.addComponent<Rigidbody>();
  // addComponent gives a plain reference, while the trailer's link is made from a shared pointer,
  // so the owning pointer is recovered from the body and cast back to Rigidbody.
  trailer.addComponent<VehicleTrailer>().truck =
      Ref<Rigidbody>(std::static_pointer_cast<Rigidbody>(truckBody.shared_from_this()));
  for (int i = 0; i < 10; ++i) {
    // Carried as the game carries its cargo: in the trailer, held to it while at rest.
    GameObject& crate = e.createObject("Cargo", &trailer);
    // Two layers of five crates: i % 5 picks the place along z, i / 5 the layer and i % 2 the
    // side. Crate 7 lands at x 0.55, y 3.45, z -8.1. Crates i and i + 5 share a z but differ in
    // parity, so they sit on opposite sides.
    crate.transform().setPosition({(i % 2) * 1.1f - 0.55f, 2.4f + (i / 5) * 1.05f, -10.5f + (i % 5) * 1.2f});
    crate.addComponent<BoxCollider>();
    auto& body = crate.addComponent<Rigidbody>();
    body.setMass(100);
    body.setHeldAtRest(true);
  }
  controller.controls().throttle = 0.5f;
  controller.controls().steer = 0.2f;
}

GameObject& addTrafficCarBody(Engine& e, const Vec3& position) {
  GameObject& car = e.createObject("TrafficCar");
  car.transform().setPosition(position);
  car.addComponent<BoxCollider>().setSize({1.8f, 1.4f, 4.2f});
  // Kinematic, so forces and contacts do not push it; it goes where it is put through the returned
  // object.
  car.addComponent<Rigidbody>().setKinematic(true);
  return car;
}

}  // namespace hauler::bench
