// The physics step of a busy street: the truck, its trailer and ten cargo bodies beside fifty
// traffic cars, each a kinematic body on a path mover with its obstacle check casting its
// probes every step, against the same world without traffic. Reports the mean and the 99th
// percentile of the step in microseconds and heap allocations per step (the physics pool's
// own included).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "bench/support/busy_street.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/path/path_mover.h"
#include "engine/physics/physics_allocator.h"
#include "engine/physics/physics_world.h"
#include "game/actors/ai_behaviour_car.h"

namespace hauler::bench {
namespace {

long heapAllocations() { return allocationCount() + PhysicsAllocator::heapAllocations(); }

// Cars in pairs on closed loops of their own, away from the truck's circle; the second of a
// pair follows the first closely enough to stop behind it now and then.
void buildTraffic(Engine& e, int cars) {
  for (int i = 0; i < cars; ++i) {
    const float x = -300.0f + static_cast<float>(i / 2) * 24.0f;
    GameObject& car = addTrafficCarBody(e, {x, 0.8f, 0});
    auto& mover = car.addComponent<PathMover>();
    mover.speed = i % 2 ? 9.0f : 8.0f;
    const float z0 = i % 2 ? 0.0f : 8.0f;
    mover.setPath(
        std::vector<Vec3>{{x, 0.8f, z0}, {x, 0.8f, 150}, {x + 10, 0.8f, 150}, {x + 10, 0.8f, -150}, {x, 0.8f, -150}},
        true);
    GameObject& origin = e.createObject("ProbeOrigin", &car);
    origin.transform().setLocalPosition({0, 0.2f, 2.25f});
    car.addComponent<AI_behaviourCar>()._origin = origin.ref();
  }
}

void BM_PhysicsStepWithTraffic(benchmark::State& state) {
  Log::get().setStderrLevel(LogLevel::Error);
  const int cars = static_cast<int>(state.range(0));
  Engine e;
  e.time().setFixedDeltaTime(0.02f);
  e.addSubsystem<PhysicsWorld>(e);
  buildRig(e);
  buildTraffic(e, cars);
  for (int i = 0; i < 300; ++i) e.frame(0.02);  // settle: pools and buffers reach their size

  std::vector<double> steps;
  steps.reserve(1 << 16);
  const long before = heapAllocations();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    e.frame(0.02);  // one physics step and the path movers' frame
    const auto t1 = std::chrono::steady_clock::now();
    if (steps.size() < steps.capacity()) steps.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  const long allocations = heapAllocations() - before;
  if (steps.empty()) return;
  double sum = 0;
  for (double s : steps) sum += s;
  std::sort(steps.begin(), steps.end());
  state.counters["mean_us"] = sum / static_cast<double>(steps.size());
  state.counters["p99_us"] = steps[std::min(steps.size() - 1, steps.size() * 99 / 100)];
  state.counters["allocs"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsStepWithTraffic)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hauler::bench
