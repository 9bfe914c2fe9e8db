#pragma once
// Builds a garage truck from data/trucks/truckN.json under its own object when the object
// first wakes up: the body from boxes in the truck's colours, wheel models (no colliders),
// the Rigidbody, colliders on child objects tagged "Player", a "Hitch" child at the hitch
// point, and a VehicleController tuned from the data. The truck object keeps the "Player"
// tag the scene gives it (it is set when missing). PlayerManager is added by the scene
// after this component.
//
// Children: Body/<hull box name> (the BoxColliders), Body/<part name> (one per part; without a
// hull, chassis, cab and sleeper carry the BoxColliders), Body/Details, Body/HeadlightBeams
// (hidden until a night level turns them on), Wheels/Wheel<i> (in the order of
// VehicleController::spec.wheels), Hitch.
#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "engine/vehicle/vehicle_spec.h"
#include "game/world/truck_description.h"

namespace hauler {

class TruckBuilder : public Component {
 public:
  /// Scene data: the garage index 0..9.
  int truck = 0;
  /// When set, built from this instead of the file (tests and tools).
  std::optional<TruckDescription> description;

  void build();
  bool built() const { return desc_ != nullptr; }
  const TruckDescription* truckDescription() const { return desc_.get(); }
  /// The hitch point in the truck's own axes.
  Vec3 hitchPoint() const;

  void awake() override;

 private:
  void buildParts();
  std::unique_ptr<TruckDescription> desc_;
};

/// The driving tuning of a truck: mass, engine, brakes, steering, suspension and wheels
/// (steered axles at the front, the others driven), with the centre of mass kept low.
VehicleSpec vehicleSpecOf(const TruckDescription& truck);

}  // namespace hauler
