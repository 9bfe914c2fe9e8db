/*
 * Each unpaused update turns road speed and throttle into a target for the revs, moves the stored
 * revs towards it and derives pitch and volume from the result. follow has to run before loudness,
 * which reads the revs just stored. start must record the source's volume before the first update,
 * because update overwrites that volume.
 */
#include "game/actors/engine_sound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/level/game_manager.h"

namespace hauler {

float EngineRevs::target(float speedKmh, float topSpeedKmh, float throttle) {
  // At least 1, so a zero or negative top speed cannot make the band zero and the divisions below
  // fail.
  const float top = std::max(1.0f, topSpeedKmh);
  const float band = top / kGears;
  const float v = std::clamp(std::abs(speedKmh), 0.0f, top);
  // The cap keeps top speed in the last gear: at 100 of 100 km/h the band is 20, gear stays 4 and
  // through is 1. Uncapped, gear 5 would drop the revs to 0.35.
  const float gear = std::min(static_cast<float>(kGears - 1), std::floor(v / band));
  // Through a gear the revs climb from a third to the top; first gear starts from idle.
  const float through = (v - gear * band) / band;
  const float floor = gear == 0 ? 0.0f : 0.35f;
  const float driven = floor + (1.0f - floor) * through;
  // The throttle sets a lower limit and is not added: wide open at a standstill gives 0.45, while
  // at 50 of 100 km/h the driven value 0.675 wins.
  return std::clamp(std::max(driven, std::clamp(throttle, 0.0f, 1.0f) * kStallRevs), 0.0f, 1.0f);
}

float EngineRevs::approach(float revs, float target, float dt) {
  const float step = (target > revs ? kRise : kFall) * std::max(0.0f, dt);
  // Stops at the target, so a long frame cannot overshoot and make the pitch swing about it.
  return target > revs ? std::min(target, revs + step) : std::max(target, revs - step);
}

void EngineSound::start() {
  if (!source)
    if (auto* own = gameObject()->getComponent<AudioSource>())
      source = Ref<AudioSource>(std::static_pointer_cast<AudioSource>(own->shared_from_this()));
  if (AudioSource* s = source.get()) baseVolume_ = s->volume;
}

bool EngineSound::attemptOver() const {
  const auto* gm = GameManager::_instance.get();
  return gm && (gm->isLevelComplete || gm->isLevelFail || gm->isPreLevelFail);
}

void EngineSound::update() {
  AudioSource* s = source.get();
  if (!s) return;
  // A paused game (the pause page, a video) hushes the engine; play carries on after it.
  const bool paused = time().timeScale() == 0;
  // Acts only when the pause state changes, so the source gets one pause or unPause per change.
  if (paused != pausedByGame_) {
    pausedByGame_ = paused;
    paused ? s->pause() : s->unPause();
  }
  if (paused) return;
  const auto* vehicle = gameObject()->getComponent<VehicleController>();
  const bool over = attemptOver();
  const bool driving = vehicle && vehicle->canControl && !over;
  const float throttle = driving ? vehicle->controls().throttle : 0.0f;
  // Without a vehicle the zero speed and throttle let the revs sink to idle.
  follow(*s, throttle, vehicle ? vehicle->speed() : 0.0f, vehicle ? vehicle->spec.topSpeedKmh : 1.0f);
  // Once the attempt is over the engine fades out instead of following the load.
  if (over)
    s->volume = std::max(0.0f, s->volume - baseVolume_ * time().deltaTime());
  else
    s->volume = loudness(throttle);
}

void EngineSound::follow(AudioSource& s, float throttle, float speedKmh, float topSpeedKmh) {
  revs_ = EngineRevs::approach(revs_, EngineRevs::target(speedKmh, topSpeedKmh, throttle), time().deltaTime());
  s.setPitch(idlePitch + (topPitch - idlePitch) * revs_);
}

float EngineSound::loudness(float throttle) const {
  // Both shares add up to 1, so load stays within 0..1: revs 0.5 at full throttle give 0.7, and
  // with idleLoudness 0.45 that is 0.835 of the base volume.
  const float load = 0.6f * revs_ + 0.4f * std::clamp(throttle, 0.0f, 1.0f);
  return baseVolume_ * (idleLoudness + (1.0f - idleLoudness) * load);
}

}  // namespace hauler
