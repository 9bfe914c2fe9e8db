// One physics step of a busy level: a truck with its trailer, ten cargo bodies and thirty
// traffic cars probing the road with three rays each. Reports heap allocations per step,
// Bullet's included: its memory comes from the physics allocator's pool, which counts the heap
// allocations it makes itself (new overlaps of compound shapes churn small blocks that the pool
// recycles, so after warm-up it should make none).
#include <benchmark/benchmark.h>

#include "bench/support/alloc_counter.h"
#include "bench/support/busy_street.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_allocator.h"
#include "engine/physics/physics_world.h"

namespace hauler::bench {
namespace {

// The pool takes its memory with malloc, past the replaced operator new, so both are counted.
long heapAllocations() { return allocationCount() + PhysicsAllocator::heapAllocations(); }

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
  {
    Engine e;
    e.time().setFixedDeltaTime(0.02f);
    auto& world = e.addSubsystem<PhysicsWorld>(e);
    buildRig(e);
    for (int i = 0; i < 30; ++i) {
      // Their own lanes, away from the truck's circle: no new overlaps once running.
      addTrafficCarBody(e, {-200.0f + (i % 6) * 6, 0.8f, -100.0f + (i / 6) * 30}).addComponent<TrafficProbe>().world =
          &world;
    }
    for (int i = 0; i < 200; ++i) e.frame(0.02);  // settle: pools and buffers reach their size

    const long before = heapAllocations();

    long frames = 0;
    for (auto _ : state) {
      e.frame(0.02);
      ++frames;
    }
    const long allocations = heapAllocations() - before;
    state.counters["allocs"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
  }
}
BENCHMARK(BM_PhysicsStepBusyLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hauler::bench
