#pragma once
// Keeps the traffic of one open lane coming: a car that has driven to the end of its lane is
// taken off the road and comes back at the lane's start once that is clear of the truck and
// of the lane's other cars. Closed paths loop by themselves and need none of this.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace hauler {

class PathMover;

class TrafficLoop : public Component {
 public:
  /// The whole lane, first point to last.
  std::vector<Vec3> lane;
  std::vector<Ref<PathMover>> cars;
  /// Least distance of the truck from the lane's start for a car to come back there.
  float truckClearance = 30;
  /// Least distance the lane's other cars must have driven before one comes back.
  float carClearance = 14;

  void update() override;

 private:
  bool startIsClear() const;
};

}  // namespace hauler
