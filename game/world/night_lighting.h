#pragma once
// Turns the sky the level was given into its night version while the level is on show: a
// dark gradient with a pale moon, dim bluish sunlight and ambient light, fog that fades into
// the dark, and every truck's headlight beams on. Everything it changed is given back when
// the level is hidden or destroyed, so the next level starts from the scene's own light.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/renderer.h"

namespace hauler {

class GameObject;
class Light;
struct SkyMaterial;

/// The night version of `day`: the same hues, dark, with a moon for a sun.
std::shared_ptr<SkyMaterial> nightSky(const SkyMaterial& day);

class NightLighting : public Component {
 public:
  /// Whether the night is on now (between onEnable and onDisable).
  bool lit() const { return lit_; }

  void onEnable() override;
  void onDisable() override;

 private:
  void setBeams(bool on);

  bool lit_ = false;
  std::shared_ptr<SkyMaterial> daySky_;
  Color ambientSky_, ambientGround_;
  FogSettings fog_;
  struct LightWas {
    Ref<GameObject> object;
    Color color;
    float intensity;
  };
  std::vector<LightWas> lights_;
};

}  // namespace hauler
