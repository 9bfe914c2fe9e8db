#pragma once
// The world the physics step benchmarks share: a wide ground, a truck with its trailer and
// ten cargo bodies on it, driving a slow circle, and traffic car bodies placed by the caller.
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace hauler::bench {

/// Ground, truck, trailer and ten cargo bodies, the truck's controls set to drive a circle.
void buildRig(Engine& e);
/// A traffic car's body: a kinematic box of a car's size at `position`.
GameObject& addTrafficCarBody(Engine& e, const Vec3& position);

}  // namespace hauler::bench
