#pragma once
// What the shadow map was last drawn with: the light's box and every caster's mesh and
// placement. A frame that would draw exactly the same keeps the map instead (a parked rig,
// a paused game, the menu behind a level), so its picture is the same to the pixel.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace hauler {

class Mesh;

class ShadowMapContents {
 public:
  /// Starts describing this frame's map; `target` names the map's storage (a new map holds
  /// nothing drawn yet).
  void begin(const Mat4& lightViewProjection, std::uint32_t target);
  void addCaster(const void* renderer, const std::shared_ptr<Mesh>& mesh, const Mat4& toWorld);
  /// Whether this frame's description differs from the map's; then it becomes the map's.
  bool changed();

 private:
  struct Caster {
    const void* renderer;
    // Held weakly, so a mesh made where a freed one was is never taken for it.
    std::weak_ptr<const Mesh> mesh;
    std::uint64_t meshVersion;
    Mat4 toWorld;
    bool operator==(const Caster& o) const;
  };
  struct Contents {
    Mat4 lightViewProjection{1};
    std::uint32_t target = 0;
    std::vector<Caster> casters;
  };
  Contents drawn_, next_;
  bool held_ = false;
};

}  // namespace hauler
