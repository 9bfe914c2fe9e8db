/*
 * Scales the turn by frame time, so speed does not depend on frame rate: 14 degrees per second
 * over 0.5 seconds turns 7.
 */
#include "game/frontend/turntable.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace hauler {

void Turntable::update() { transform().rotate({0, degreesPerSecond * time().deltaTime(), 0}); }

}  // namespace hauler
