/*
 * Supplies wheel layouts for VehicleSpec, either built in code from a few measurements or read
 * wheel by wheel from scene JSON.
 */
#include "engine/vehicle/vehicle_spec.h"

#include <string>

namespace hauler {

// Order is front left, front right, rear left, rear right, and wheelVisuals must follow it. The
// truck's default (1.1, 2.4, -2.4, -0.4, 0.55) puts wheel 0 at (-1.1, -0.4, 2.4).
std::vector<WheelSpec> VehicleSpec::fourWheels(float halfTrack, float frontZ, float rearZ, float y, float radius) {
  std::vector<WheelSpec> w;
  for (float x : {-halfTrack, halfTrack}) w.push_back({{x, y, frontZ}, radius, 0.4f, true, false});
  for (float x : {-halfTrack, halfTrack}) w.push_back({{x, y, rearZ}, radius, 0.4f, false, true});
  return w;
}

void FieldCodec<WheelSpec>::read(const nlohmann::json& j, LoadContext& ctx, WheelSpec& out) {
  if (!j.is_object()) throw SceneDataError("expected a wheel {position, radius, suspensionRestLength, steer, drive}");
  out = WheelSpec{};
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    try {
      if (key == "position")
        FieldCodec<Vec3>::read(*it, ctx, out.position);
      else if (key == "radius")
        FieldCodec<float>::read(*it, ctx, out.radius);
      else if (key == "suspensionRestLength")
        FieldCodec<float>::read(*it, ctx, out.suspensionRestLength);
      else if (key == "steer")
        FieldCodec<bool>::read(*it, ctx, out.steer);
      else if (key == "drive")
        FieldCodec<bool>::read(*it, ctx, out.drive);
      else
        throw SceneDataError("unknown wheel field '" + key + "'");
    } catch (const SceneDataError& e) {
      // Puts the key in front of the message, since nested codecs need not know which field they
      // read.
      throw SceneDataError("wheel " + key + ": " + e.what());
    }
  }
  // Checked after the loop, so the order of keys does not matter.
  if (!(out.radius > 0)) throw SceneDataError("wheel radius must be above 0");
  if (out.suspensionRestLength < 0) throw SceneDataError("wheel suspensionRestLength must not be negative");
}

}  // namespace hauler
