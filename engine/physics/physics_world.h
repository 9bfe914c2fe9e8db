#pragma once
// The physics world: steps every Rigidbody at the engine's fixed step, keeps bodies and
// transforms in agreement, and reports trigger and collision contacts after each step.
//
// Per step, in this order:
//   1. bodies and colliders that game code moved (Transform::worldStamp) are moved in the world;
//      kinematic bodies take the velocity of that move, so they push what they meet
//   2. joints are formed or released to match their components
//   3. drag, then one step of the simulation
//   4. poses of dynamic bodies are written to their transforms
//   5. contacts are compared with the previous step: exits, then entries, are dispatched to the
//      components of both sides (on the collider's object and on its rigidbody's object)
//
// Results depend only on the inputs and the order in which things were added, never on memory
// addresses, so the same drive gives bit-identical poses in every run of the same build.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>

#include "engine/core/math.h"
#include "engine/core/subsystem.h"
#include "engine/physics/physics_allocator.h"
#include "engine/physics/physics_types.h"

namespace hauler {

class Engine;
struct PhysicsWorldImpl;
class RestingNeighbourhood;

/// What a ray cast made again on every step from a place that moves little between steps (a
/// car's probes) keeps between the casts: the geometry around it that does not move. The
/// answers are the same with or without it.
class RayNeighbourhood {
 public:
  RayNeighbourhood();
  ~RayNeighbourhood();
  RayNeighbourhood(const RayNeighbourhood&) = delete;
  RayNeighbourhood& operator=(const RayNeighbourhood&) = delete;

 private:
  friend class PhysicsWorld;
  std::unique_ptr<RestingNeighbourhood> resting_;
};

/// Thrown when a collider or body would not fit in the world (see PhysicsWorld::kCapacity).
class PhysicsCapacityError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PhysicsWorld : public Subsystem {
 public:
  /// Bodies plus colliders that are not part of a body the world holds at once, at most. A
  /// level uses a few hundred; one more is refused with PhysicsCapacityError naming the object.
  static constexpr int kCapacity = 16000;

  explicit PhysicsWorld(Engine& engine, int capacity = kCapacity);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void fixedStep(float dt) override;
  void afterLateUpdate() override;

  /// Casts a ray from `origin` along `direction` (any length but zero) up to `maxDistance` and
  /// reports the nearest collider on a layer in `layerMask`. Triggers count only with `hitTriggers`.
  /// The ray passes through the solid colliders of `passThrough` (a body probing from itself).
  bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
               std::uint32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = false,
               const Rigidbody* passThrough = nullptr);
  /// Casts rays of one direction from `origins` in turn, as that many `raycast` calls stopping
  /// at the first hit would, and returns the index of the ray that hit (or -1). One pass
  /// through the broadphase finds what lies near any of them for all; `keep`, when given,
  /// carries what lies around them from one step's casts to the next.
  int raycastFirst(std::span<const Vec3> origins, const Vec3& direction, float maxDistance, RaycastHit& hit,
                   std::uint32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = false,
                   const Rigidbody* passThrough = nullptr, RayNeighbourhood* keep = nullptr);

  Vec3 gravity() const { return gravity_; }
  void setGravity(const Vec3& g);

  /// The layer matrix: whether objects on layers a and b touch. All pairs do by default.
  void setLayersCollide(int a, int b, bool collide);
  bool layersCollide(int a, int b) const;

  /// How far the frame clock has run past the last step, as a fraction of a step (0..1).
  /// Valid from the update pass of a frame on (cameras read it in lateUpdate).
  float interpolationFactor() const;
  /// Number of steps taken so far.
  long stepCount() const { return steps_; }

  Engine& engine() const { return engine_; }
  // Used inside the physics layer.
  PhysicsWorldImpl& impl() { return *impl_; }

 private:
  int raycastEach(std::span<const Vec3> origins, const Vec3& direction, float maxDistance, RaycastHit& hit,
                  std::uint32_t layerMask, bool hitTriggers, const Rigidbody* passThrough);

  Engine& engine_;
  // First in, last out: Bullet's memory comes from the recycling allocator from before the
  // first Bullet object of this world is made until after the last one is gone.
  PhysicsAllocator::Use allocatorUse_;
  std::unique_ptr<PhysicsWorldImpl> impl_;
  Vec3 gravity_{0, -9.81f, 0};
  std::array<std::uint32_t, kLayerCount> layerMatrix_{};
  double steppedTime_ = 0;
  long steps_ = 0;
};

/// Registers Rigidbody, the colliders and the joints with their scene fields.
class ComponentRegistry;
void registerPhysicsComponents(ComponentRegistry& registry);

}  // namespace hauler
