#pragma once
// The tuning of a truck or trailer as data: mass, engine, brakes, steering and the wheel
// layout. Scene files give it as fields of VehicleController / VehicleTrailer.
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/math.h"

namespace hauler {

struct WheelSpec {
  /// Top of the suspension, in the vehicle's own axes (x right, y up, z forward).
  Vec3 position{0};
  float radius = 0.5f;
  /// Length of the unloaded spring, from `position` down to the wheel centre.
  float suspensionRestLength = 0.4f;
  bool steer = false;
  bool drive = false;
};

struct VehicleSpec {
  float mass = 6000;              // kg
  float engineForce = 40000;      // N at the drive wheels, shared between them
  float topSpeedKmh = 90;         // forward
  float reverseTopSpeedKmh = 20;  // in reverse gear
  float maxSteerDeg = 32;         // at low speed; less at speed
  float brakeForce = 60000;       // N with the brake fully on
  /// Centre of mass in the vehicle's own axes; low keeps a truck on its wheels.
  Vec3 centerOfMass{0, -0.5f, 0};
  // Suspension and tyres, per unit of vehicle mass as the wheel model expects.
  float suspensionStiffness = 30;
  float suspensionCompression = 3.0f;
  float suspensionRelaxation = 4.5f;
  float suspensionTravel = 0.35f;  // metres
  float tireGrip = 2.5f;           // friction coefficient of the tyres
  /// 0..1: how much sideways tyre force rolls the body; small values keep trucks upright.
  float rollInfluence = 0.08f;
  std::vector<WheelSpec> wheels;

  /// Four wheels: steering at the front, driving at the rear.
  static std::vector<WheelSpec> fourWheels(float halfTrack, float frontZ, float rearZ, float y, float radius);
};

template <>
struct FieldCodec<WheelSpec> {
  static void read(const nlohmann::json& j, LoadContext& ctx, WheelSpec& out);
};

}  // namespace hauler
