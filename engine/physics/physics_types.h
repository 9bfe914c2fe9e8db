#pragma once
// Plain values exchanged between the physics layer and game code: force modes, contact
// reports and ray-cast results. No physics-library type appears here.
#include <cstdint>

#include "engine/core/math.h"

namespace hauler {

class Collider;
class Rigidbody;
class GameObject;

/// How addForce interprets its vector.
enum class ForceMode {
  Force,           // newtons, applied over the coming step
  Acceleration,    // metres per second squared, mass ignored
  Impulse,         // newton-seconds, applied at once
  VelocityChange,  // metres per second, applied at once, mass ignored
};

inline constexpr int kLayerCount = 32;
/// Objects on this layer are skipped by ray casts that use the default mask.
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
inline constexpr std::uint32_t kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);

/// One side of a collision report, describing the *other* body.
struct Collision {
  Collider* collider = nullptr;
  /// The other collider's rigidbody, or null for static geometry.
  Rigidbody* rigidbody = nullptr;
  /// The other rigidbody's object, or the other collider's own object when it has none.
  GameObject* gameObject = nullptr;
  /// A contact point in world space.
  Vec3 point{0};
  /// Contact normal in world space, pointing from the other body towards the receiver.
  Vec3 normal{0};
  /// Velocity of the other body relative to the receiver at the contact point.
  Vec3 relativeVelocity{0};
};

struct RaycastHit {
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
  Collider* collider = nullptr;
  /// The rigidbody's object, or the collider's own object when it has none.
  GameObject* gameObject = nullptr;
  Rigidbody* rigidbody = nullptr;
};

}  // namespace hauler
