/*
 * Converts between Euler angles in degrees and quaternions, and builds a rotation from a view
 * direction. The order of the product in quatFromEuler fixes which matrix elements eulerFromQuat
 * reads, so the two must change together.
 */
#include "engine/core/math.h"

#include <cmath>

namespace hauler {

Quat quatFromEuler(const Vec3& degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qx = glm::angleAxis(r.x, kRight);
  const Quat qy = glm::angleAxis(r.y, kUp);
  const Quat qz = glm::angleAxis(r.z, kForward);
  return qy * qx * qz;
}

float wrapDegrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // A tiny negative angle such as -1e-9 rounds to exactly 360 when 360 is added; this brings it
  // back to 0.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

Vec3 eulerFromQuat(const Quat& qIn) {
  // Inverse of qy * qx * qz: decompose the rotation matrix R = Ry * Rx * Rz.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // glm is column-major: m[col][row].
  const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y, z;
  if (std::abs(sinX) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put all the yaw into y.
    y = std::atan2(-m[0][2], m[0][0]);
    // With pitch near 90 or -90 degrees, yaw and roll turn about the same axis, so only their
    // combination can be recovered.
    z = 0;
  }
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
  const float len = glm::length(forward);
  if (len < 1e-6f) return Quat{1, 0, 0, 0};
  const Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  // `up` is parallel to `forward`. For a straight-up view this gives +x as right.
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3{0, 0, -1}, f);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return glm::normalize(glm::quat_cast(m));
}

}  // namespace hauler
