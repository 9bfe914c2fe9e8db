/*
 * Blinks an arrow in an endless routine whose Beat makes up for late frames; a missing arrow is
 * skipped without losing the rhythm.
 */
#include "game/actors/arrow_mark.h"

#include "engine/core/game_object.h"
#include "game/actors/beat.h"

namespace hauler {

Routine ArrowMArk::ArrowGlimp() {
  Beat beat(time());
  for (;;) {
    co_await WaitForSeconds{beat.wait(Delay)};
    if (auto* a = go_arrow.get()) a->setActive(false);
    co_await WaitForSeconds{beat.wait(Delay)};
    if (auto* a = go_arrow.get()) a->setActive(true);
  }
}

}  // namespace hauler
