#pragma once
// A view into the world, looking along its object's forward axis (+z) with +x to the right
// of the picture and +y up. Cameras draw in order of `depth` (lowest first) into the
// screen or into `targetTexture`.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace hauler {

class RenderTexture;
class Engine;
class GameObject;

enum class CameraClear { Sky, SolidColor, DepthOnly, Nothing };

/// Rectangle in fractions of the target (0 to 1), origin at the bottom left.
struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;
};

class Camera : public Component {
 public:
  static constexpr int kLayerCount = 32;

  /// Vertical field of view in degrees (perspective only).
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;
  CameraClear clearFlags = CameraClear::Sky;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  /// Bit n set: objects on layer n are drawn.
  std::uint32_t cullingMask = 0xffffffffu;
  /// Per layer: objects farther than this from the camera are not drawn; 0 means the far plane.
  std::array<float, kLayerCount> layerCullDistances{};
  ViewportRect viewport;
  std::shared_ptr<RenderTexture> targetTexture;
  bool orthographic = false;
  /// Half the picture's height in world units (orthographic only).
  float orthographicSize = 5.0f;
  /// Cameras that draw into a texture: draw in one frame out of `drawInterval`, in the
  /// frames where (frame number + `drawPhase`) is a multiple of it, and only while `shownBy`,
  /// when set, is shown; the picture keeps its last contents in between. Mirrors and the map
  /// cost little that way, and different phases keep them from all drawing in one frame.
  int drawInterval = 1;
  int drawPhase = 0;
  Ref<GameObject> shownBy;

  /// Whether this camera draws in frame `frame` (always true for screen cameras).
  bool takeDrawTurn(long frame) const;

  /// The first active camera on an object tagged "MainCamera", or null.
  static Camera* main(Engine& engine);

  /// Size in pixels of the camera's picture: its viewport of the target texture or screen.
  float pixelWidth() const;
  float pixelHeight() const;
  float aspect() const;

  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;
  Mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }

  /// x and y from 0 to 1 across the camera's picture (y up); z is the distance in world
  /// units in front of the camera (negative behind it).
  Vec3 worldToViewportPoint(const Vec3& world) const;
  /// Pixels of the target from its bottom-left corner, viewport offset included; z as above.
  Vec3 worldToScreenPoint(const Vec3& world) const;
  /// The world point at viewport (x, y) and `z` units in front of the camera.
  Vec3 viewportToWorldPoint(const Vec3& viewportPoint) const;

  /// Size of the full target (texture or screen) in pixels.
  Vec2 targetSize() const;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace hauler
