// Scene-data names and fields of the vehicle components.
#include "engine/vehicle/vehicle_components.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/follow_camera.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_trailer.h"

namespace hauler {

// Reads one camera view from scene JSON, so that FollowCamera's views can be given as data. A
// value that is not an object, or a key not listed here, throws SceneDataError, so a misspelt key
// stops the load instead of being ignored.
template <>
struct FieldCodec<CameraView> {
  static void read(const nlohmann::json& j, LoadContext& ctx, CameraView& out) {
    if (!j.is_object()) throw SceneDataError("expected a view {name, offset, lookAtHeight, damping, rig}");
    // Keys left out keep the struct's defaults: a view giving only a name gets offset (0, 4, -12),
    // look height 1.5 and damping 4.
    out = CameraView{};
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      if (key == "name")
        FieldCodec<std::string>::read(*it, ctx, out.name);
      else if (key == "offset")
        FieldCodec<Vec3>::read(*it, ctx, out.offset);
      else if (key == "lookAtHeight")
        FieldCodec<float>::read(*it, ctx, out.lookAtHeight);
      else if (key == "damping")
        FieldCodec<float>::read(*it, ctx, out.damping);
      else if (key == "rig")
        FieldCodec<bool>::read(*it, ctx, out.rig);
      else
        throw SceneDataError("unknown camera view field '" + key + "'");
    }
    // FollowCamera eases by 1 - exp(-damping * dt). At dt 0.02, damping 4 closes about 8% of the
    // gap, while -4 would widen it. Zero is accepted and leaves the heading where it is.
    if (out.damping < 0) throw SceneDataError("camera view damping must not be negative");
  }
};

namespace {

/// The VehicleSpec fields, shared by trucks and trailers; each goes through a setter so a
/// value read after the wheels exist rebuilds them.
template <class T>
void addSpecFields(ComponentTypeBuilder<T>& b) {
  // The setter captures by value because it runs after this function has returned; `name` is kept
  // as a bare pointer, so pass string literals.
  auto num = [&b](const char* name, float VehicleSpec::*m, bool positive) {
    b.template property<float>(name, [m, positive, name](T& c, const float& v) {
      if (positive ? !(v > 0) : v < 0)
        throw SceneDataError(std::string(name) + (positive ? " must be above 0" : " must not be negative"));
      c.spec.*m = v;
      // Before start the value is only stored, and the truck's start() builds once from the whole
      // spec. Afterwards each field set triggers its own rebuild.
      if (c.hasStarted()) c.applySpec();
    });
  };
  num("mass", &VehicleSpec::mass, true);
  num("engineForce", &VehicleSpec::engineForce, false);
  num("topSpeedKmh", &VehicleSpec::topSpeedKmh, true);
  num("reverseTopSpeedKmh", &VehicleSpec::reverseTopSpeedKmh, true);
  num("maxSteerDeg", &VehicleSpec::maxSteerDeg, false);
  num("brakeForce", &VehicleSpec::brakeForce, false);
  num("suspensionStiffness", &VehicleSpec::suspensionStiffness, true);
  num("suspensionCompression", &VehicleSpec::suspensionCompression, false);
  num("suspensionRelaxation", &VehicleSpec::suspensionRelaxation, false);
  num("suspensionTravel", &VehicleSpec::suspensionTravel, true);
  num("tireGrip", &VehicleSpec::tireGrip, true);
  num("rollInfluence", &VehicleSpec::rollInfluence, false);
  b.template property<Vec3>("centerOfMass", [](T& c, const Vec3& v) {
    c.spec.centerOfMass = v;
    if (c.hasStarted()) c.applySpec();
  });
  b.template property<std::vector<WheelSpec>>("wheels", [](T& c, const std::vector<WheelSpec>& w) {
    c.spec.wheels = w;
    if (c.hasStarted()) c.applySpec();
  });
  // Bound directly, with no rebuild: VehicleController passes this list to the wheel set afresh in
  // each drawn frame.
  b.field("wheelVisuals", &T::wheelVisuals);
}

}  // namespace

void registerVehicleComponents(ComponentRegistry& registry) {
  auto truck = registry.add<VehicleController>("VehicleController");
  addSpecFields(truck);
  truck.field("canControl", &VehicleController::canControl);

  auto trailer = registry.add<VehicleTrailer>("VehicleTrailer");
  addSpecFields(trailer);
  trailer.field("truck", &VehicleTrailer::truck).field("hitchPoint", &VehicleTrailer::hitchPoint);

  // `playerVehicle` writes the target without going through setPlayerVehicle(), so it requests no
  // snap; a new camera still jumps into place because its snap flag starts true.
  registry.add<FollowCamera>("FollowCamera")
      .field("views", &FollowCamera::views)
      .field("playerVehicle", &FollowCamera::target);
}

}  // namespace hauler
