/*
 * start picks one of two endless routines by the light's kind, and that routine then switches the
 * lamps, suspending itself between changes.
 */
#include "game/actors/traffic_signal_controller.h"

#include "engine/core/game_object.h"
#include "game/actors/beat.h"

namespace hauler {

namespace {
void show(const Ref<GameObject>& o, bool on) {
  if (auto* g = o.get()) g->setActive(on);
}
}  // namespace

void TrafficSignalController::start() { LIghtningFunction(); }

void TrafficSignalController::LIghtningFunction() {
  if (eSignalTypeState.eSignalType == Signals::Yellow)
    startRoutine(YellowLight());
  else
    startRoutine(TrafficSingal(miLightTimer));
}

Routine TrafficSignalController::TrafficSingal(float mfTime) {
  Beat beat(time());
  for (;;) {
    show(_goYellowLight, false);
    // Mypos toggles each pass: from 0 it shows red and stores 1, so the next pass shows green and
    // stores 0.
    const bool red = Mypos != 1;
    Mypos = red ? 1 : 0;
    show(_goRedLight, red);
    show(_goGreenLight, !red);
    show(_goCrossLIne, red);
    co_await WaitForSeconds{beat.wait(mfTime)};
  }
}

Routine TrafficSignalController::YellowLight() {
  Beat beat(time());
  for (;;) {
    // Waiting first leaves the lamps as the scene set them for half a second.
    co_await WaitForSeconds{beat.wait(0.5f)};
    show(_goYellowLight, false);
    show(_goRedLight, false);
    show(_goGreenLight, false);
    co_await WaitForSeconds{beat.wait(0.5f)};
    show(_goYellowLight, true);
    show(_goRedLight, false);
    show(_goGreenLight, false);
  }
}

}  // namespace hauler
