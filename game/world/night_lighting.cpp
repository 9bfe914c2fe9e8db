/*
 * Switches a scene between day and night. Enabling saves the renderer's sky, ambient colours and
 * fog and the lights' colours and intensities, then puts night values in their place and turns the
 * headlight beams on; disabling writes the saved values back and turns the beams off. The lit_
 * flag pairs the two, so that neither takes effect twice in a row.
 */
#include "game/world/night_lighting.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/light.h"
#include "engine/render/sky_material.h"
#include "game/world/truck_details.h"

namespace hauler {

namespace {

constexpr Color kMoonlight{0.62f, 0.7f, 0.95f, 1};
constexpr float kMoonIntensity = 0.32f;
constexpr Color kNightAmbientSky{0.16f, 0.19f, 0.3f, 1};
constexpr Color kNightAmbientGround{0.08f, 0.08f, 0.1f, 1};
// Fog closes in sooner at night, so the lamps ahead fade into the dark.
constexpr float kNightFogStart = 40.0f;
constexpr float kNightFogEnd = 330.0f;

// Each channel is c * keep + tint: 0.6 with keep 0.05 and tint 0.01 gives 0.04. Alpha comes from
// `c`, and the tint's is ignored.
Color darkened(const Color& c, float keep, const Color& tint) {
  return {c.r * keep + tint.r, c.g * keep + tint.g, c.b * keep + tint.b, c.a};
}

}  // namespace

std::shared_ptr<SkyMaterial> nightSky(const SkyMaterial& day) {
  auto night = std::make_shared<SkyMaterial>(day);
  night->topColor = darkened(day.topColor, 0.05f, {0.01f, 0.02f, 0.07f, 0});
  night->horizonColor = darkened(day.horizonColor, 0.12f, {0.03f, 0.05f, 0.12f, 0});
  night->bottomColor = darkened(day.bottomColor, 0.08f, {0.02f, 0.02f, 0.04f, 0});
  night->sunDisc = true;
  night->sunColor = {0.9f, 0.93f, 1.0f, 1};
  night->sunSize = 1.2f;
  night->textureBlend = day.textureBlend * 0.15f;
  return night;
}

void NightLighting::onEnable() {
  // A second save would record night values as the day's.
  if (lit_) return;
  lit_ = true;
  if (auto* renderer = engine().get<Renderer>()) {
    daySky_ = renderer->sky();
    ambientSky_ = renderer->ambientSky;
    ambientGround_ = renderer->ambientGround;
    fog_ = renderer->fog();
    if (daySky_) renderer->setSky(nightSky(*daySky_));
    renderer->ambientSky = kNightAmbientSky;
    renderer->ambientGround = kNightAmbientGround;
    FogSettings& fog = renderer->fog();
    fog.start = kNightFogStart;
    fog.end = kNightFogEnd;
    // Runs after setSky, so a fixed fog colour is taken from the night sky.
    if (!fog.colorFromSky && renderer->sky()) fog.color = renderer->sky()->fogColor();
  }
  lights_.clear();
  engine().forEachObject([this](GameObject& o) {
    if (auto* light = o.getComponent<Light>()) {
      // The reference is looked up again on disable, so an object destroyed meanwhile is skipped.
      lights_.push_back({o.ref(), light->color, light->intensity});
      light->color = kMoonlight;
      light->intensity = kMoonIntensity;
    }
  });
  setBeams(true);
}

void NightLighting::onDisable() {
  if (!lit_) return;
  lit_ = false;
  if (auto* renderer = engine().get<Renderer>()) {
    renderer->setSky(daySky_);
    renderer->ambientSky = ambientSky_;
    renderer->ambientGround = ambientGround_;
    renderer->fog() = fog_;
  }
  for (const LightWas& was : lights_) {
    if (auto* o = was.object.get())
      if (auto* light = o->getComponent<Light>()) {
        light->color = was.color;
        light->intensity = was.intensity;
      }
  }
  lights_.clear();
  daySky_.reset();
  setBeams(false);
}

void NightLighting::setBeams(bool on) {
  engine().forEachObject([on](GameObject& o) {
    if (o.name() == kHeadlightBeams) o.setActive(on);
  });
}

}  // namespace hauler
