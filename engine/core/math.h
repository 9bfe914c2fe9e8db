#pragma once
// Vector types and the rotation conventions the game relies on.
// Rotations are quaternions; Euler angles are in degrees, applied Z then X then Y
// (roll, pitch, yaw) and reported in the range [0, 360).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hauler {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};

/// Rotation from Euler angles in degrees (Z, then X, then Y).
Quat quatFromEuler(const Vec3& degrees);
/// Euler angles in degrees of a rotation, each in [0, 360).
Vec3 eulerFromQuat(const Quat& q);
/// Wraps an angle in degrees into [0, 360).
float wrapDegrees(float degrees);
/// Rotation that looks along `forward` with `up` as close to up as possible.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);

}  // namespace hauler
