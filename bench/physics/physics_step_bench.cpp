// One physics step of a busy level: a truck with its trailer, ten cargo bodies and thirty
// traffic cars probing the road with three rays each. Reports heap allocations per step.
// The few left are Bullet's: a body whose collider sits off its centre of mass is a compound
// shape, and each new overlap of a compound with another body allocates the pair's child
// table and manifold scratch list (private to Bullet, with no way to pre-size them).
#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/support/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_trailer.h"

namespace hauler::bench {
namespace {

// Bullet's allocator calls malloc directly, past the replaced operator new.
long bulletAllocations = 0;
void* countedBulletAlloc(std::size_t n) {
  ++bulletAllocations;
  return std::malloc(n);
}
void bulletFree(void* p) { std::free(p); }

/// Drives along a straight line and casts three probes ahead each step.
struct TrafficProbe : Component {
  PhysicsWorld* world = nullptr;
  float speed = 8;
  int hits = 0;
  void fixedUpdate() override {
    transform().translate({0, 0, speed * time().deltaTime()}, Space::Self);
    const Vec3 p = transform().position() + transform().forward() * 2.6f;
    const Vec3 f = transform().forward();
    const Vec3 r = transform().right();
    RaycastHit hit;
    if (world->raycast(p, f, 3, hit) || world->raycast(p - r * 0.6f, f, 3, hit) ||
        world->raycast(p + r * 0.6f, f, 3, hit))
      ++hits;
  }
};

void BM_PhysicsStepBusyLevel(benchmark::State& state) {
  // Bullet's own allocator goes through malloc; count those too.
  btAlignedAllocSetCustom(countedBulletAlloc, bulletFree);
  {
    Engine e;
    e.time().setFixedDeltaTime(0.02f);
    auto& world = e.addSubsystem<PhysicsWorld>(e);
    GameObject& ground = e.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().setSize({2000, 1, 2000});

    GameObject& truck = e.createObject("Truck");
    truck.transform().setPosition({0, 1.2f, 0});
    e.createObject("Chassis", &truck).addComponent<BoxCollider>().setSize({2.4f, 1.2f, 7});
    truck.addComponent<Rigidbody>();
    auto& controller = truck.addComponent<VehicleController>();
    GameObject& trailer = e.createObject("Trailer");
    trailer.transform().setPosition({0, 1.2f, -8});
    trailer.addComponent<BoxCollider>().setSize({2.4f, 1.2f, 8});
    trailer.addComponent<Rigidbody>();
    trailer.addComponent<VehicleTrailer>().truck =
        Ref<Rigidbody>(std::static_pointer_cast<Rigidbody>(truck.getComponent<Rigidbody>()->shared_from_this()));
    for (int i = 0; i < 10; ++i) {
      GameObject& crate = e.createObject("Cargo");
      crate.transform().setPosition({(i % 2) * 1.1f - 0.55f, 2.4f + (i / 5) * 1.05f, -10.5f + (i % 5) * 1.2f});
      crate.addComponent<BoxCollider>();
      crate.addComponent<Rigidbody>().setMass(100);
    }
    for (int i = 0; i < 30; ++i) {
      GameObject& car = e.createObject("TrafficCar");
      // Their own lanes, away from the truck's circle: no new overlaps once running.
      car.transform().setPosition({-200.0f + (i % 6) * 6, 0.8f, -100.0f + (i / 6) * 30});
      car.addComponent<BoxCollider>().setSize({1.8f, 1.4f, 4.2f});
      car.addComponent<Rigidbody>().setKinematic(true);
      car.addComponent<TrafficProbe>().world = &world;
    }
    controller.controls().throttle = 0.5f;
    controller.controls().steer = 0.2f;
    for (int i = 0; i < 200; ++i) e.frame(0.02);  // settle: pools and buffers reach their size

    const long before = allocationCount() + bulletAllocations;

    long frames = 0;
    for (auto _ : state) {
      e.frame(0.02);
      ++frames;
    }
    const long allocations = allocationCount() + bulletAllocations - before;
    state.counters["allocs"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
  }
  btAlignedAllocSetCustom(nullptr, nullptr);
}
BENCHMARK(BM_PhysicsStepBusyLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hauler::bench
