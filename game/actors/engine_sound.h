#pragma once
// The truck's engine: one looping sample whose pitch follows the revs and whose loudness
// follows the throttle. The revs come from the road speed through a simple gearbox (each gear
// spans an equal band of the top speed; the revs climb through a band and drop at the
// change), with the throttle adding load, and move towards that target at an engine's pace.
// Quiet while the game is paused (time scale 0) and dies down once the attempt is over.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace hauler {

class AudioSource;

/// The revs model on its own: 0 is idle, 1 the top of a gear.
struct EngineRevs {
  static constexpr int kGears = 5;
  /// Revs a wide-open throttle holds at a standstill (the clutch slipping).
  static constexpr float kStallRevs = 0.45f;
  /// How fast the revs can climb and fall, in revs a second.
  static constexpr float kRise = 2.5f;
  static constexpr float kFall = 1.5f;

  /// Where the revs settle at this speed and throttle (0..1).
  static float target(float speedKmh, float topSpeedKmh, float throttle);
  /// Moves `revs` towards the target over `dt` seconds and gives the new value.
  static float approach(float revs, float target, float dt);
};

class EngineSound : public Component {
 public:
  /// The looping engine sample (its clip, loop and volume from scene data); the object's
  /// own AudioSource when not set.
  Ref<AudioSource> source;
  float idlePitch = 0.7f;
  float topPitch = 1.6f;
  /// Share of the source's volume at idle with the throttle off; full throttle at the top of
  /// a gear gives all of it.
  float idleLoudness = 0.45f;

  float revs() const { return revs_; }

  void start() override;
  void update() override;

 private:
  void follow(AudioSource& s, float throttle, float speedKmh, float topSpeedKmh);
  float loudness(float throttle) const;
  bool attemptOver() const;

  float revs_ = 0;
  float baseVolume_ = 1;
  bool pausedByGame_ = false;
};

}  // namespace hauler
