/*
 * Chooses the main camera, decides in which frames a texture camera draws, and converts between
 * world, viewport and screen positions. The conversions all rest on viewProjectionMatrix(), whose
 * aspect ratio comes from the target's size and the viewport, so a resized screen takes effect on
 * the next call with nothing cached. Enabling and disabling add the camera to the renderer and
 * remove it, and do nothing when the engine has no renderer.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"

namespace hauler {

Camera* Camera::main(Engine& engine) {
  Camera* found = nullptr;
  engine.forEachObject([&](GameObject& o) {
    // The walk cannot be stopped early, so once a camera is found the remaining objects are passed
    // over.
    if (found || !o.activeInHierarchy() || !o.compareTag("MainCamera")) return;
    if (auto* c = o.getComponent<Camera>(); c && c->enabled()) found = c;
  });
  return found;
}

bool Camera::takeDrawTurn(long frame) const {
  if (!targetTexture) return true;
  if (GameObject* o = shownBy.get(); o && !o->activeInHierarchy()) return false;
  if (drawInterval <= 1) return true;
  // With an interval of 3 and a phase of 1, frames 2, 5 and 8 draw.
  const long turn = (frame + drawPhase) % drawInterval;
  return turn == 0;
}

Vec2 Camera::targetSize() const {
  if (targetTexture) return {static_cast<float>(targetTexture->width()), static_cast<float>(targetTexture->height())};
  const Screen& s = Screen::of(engine());
  return {static_cast<float>(s.screenWidth()), static_cast<float>(s.screenHeight())};
}

float Camera::pixelWidth() const { return targetSize().x * viewport.width; }
float Camera::pixelHeight() const { return targetSize().y * viewport.height; }

float Camera::aspect() const {
  const float h = pixelHeight();
  return h > 0 ? pixelWidth() / h : 1.0f;
}

Mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  const Vec3 p = t.position();
  // Left-handed view: +x right, +y up, +z into the picture, as the scene's axes are.
  return glm::lookAtLH(p, p + t.forward(), t.up());
}

Mat4 Camera::projectionMatrix() const {
  const float a = aspect();
  if (orthographic)
    return glm::orthoLH_NO(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                           nearClipPlane, farClipPlane);
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
}

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
  const Vec4 clip = viewProjectionMatrix() * Vec4(world, 1);
  const float distance = glm::dot(world - transform().position(), transform().forward());
  // Points behind a perspective camera project mirrored; dividing by |w| keeps them on the
  // side they are on, which is what map icons and markers want.
  const float w = std::abs(clip.w) > 1e-6f ? std::abs(clip.w) : 1e-6f;
  // Maps -1..1 to 0..1: clip.x = 2 with w = 4 gives 0.75. The z returned is the distance along the
  // forward axis, not a depth buffer value.
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, distance};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
  const Vec3 v = worldToViewportPoint(world);
  const Vec2 size = targetSize();
  return {(viewport.x + v.x * viewport.width) * size.x, (viewport.y + v.y * viewport.height) * size.y, v.z};
}

Vec3 Camera::viewportToWorldPoint(const Vec3& vp) const {
  const Mat4 inv = glm::inverse(viewProjectionMatrix());
  const Vec2 ndc{vp.x * 2 - 1, vp.y * 2 - 1};
  // The projections use a depth range of -1 to 1, so these two are the same picture point on the
  // near and the far plane.
  const Vec4 nearP = inv * Vec4(ndc, -1, 1);
  const Vec4 farP = inv * Vec4(ndc, 1, 1);
  const Vec3 a = Vec3(nearP) / nearP.w, b = Vec3(farP) / farP.w;
  const Vec3 dir = glm::normalize(b - a);
  const Vec3 origin = transform().position();
  const Vec3 fwd = transform().forward();
  // Orthographic rays start on the near plane rather than at the camera, so the depth already
  // covered by a is taken off.
  if (orthographic) return a + dir * (vp.z - glm::dot(a - origin, fwd));
  // A slanted ray has to run farther to reach the same depth: for z = 10 and a dot product of 0.8
  // it goes 12.5 units.
  return origin + dir * (vp.z / glm::dot(dir, fwd));
}

void Camera::onEnable() {
  if (auto* r = engine().get<Renderer>()) r->addCamera(*this);
}

void Camera::onDisable() {
  if (auto* r = engine().get<Renderer>()) r->removeCamera(*this);
}

}  // namespace hauler
