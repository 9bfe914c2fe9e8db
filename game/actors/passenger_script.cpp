/*
 * start looks at the shared state once and, for Pickup or Drop, starts a three-second walk and a
 * delayed check. The state moves on before that check fires, and the check reads it to decide
 * whether the figure is hidden or shown. As the state is shared, a script that starts after
 * another has handled Pickup finds Oncar and does nothing.
 */
#include "game/actors/passenger_script.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween_system.h"
#include "game/actors/animation_handler.h"

namespace hauler {

namespace {
AnimationHandler* handlerOf(const Ref<GameObject>& figure) {
  auto* f = figure.get();
  return f ? f->getComponent<AnimationHandler>() : nullptr;
}
}  // namespace

void PassengerScript::walk(GameObject& figure, GameObject& to) {
  // Read once: if the target moves during the walk, the figure still goes to the old place.
  const Vec3 goal = to.transform().position();
  // The callback finds the script through a Ref when the tween ends, and does nothing if it is
  // gone.
  auto self = Ref<PassengerScript>(std::static_pointer_cast<PassengerScript>(shared_from_this()));
  tweens(*this).move(figure, goal, 3.0f).setEase(Ease::Linear).setOnComplete([self] {
    if (auto* s = self.get()) s->OnCompleteidle();
  });
  figure.transform().lookAt(goal);
}

void PassengerScript::PassengerBehaviuor() {
  GameObject* figure = _goPassenger.get();
  if (!figure) return;
  if (mPassengerstate == ePassengerState::Pickup) {
    GameObject* board = _goGetpoint.get();
    if (!board) return;
    OnCompleteWalk();
    walk(*figure, *board);
    mPassengerstate = ePassengerState::Oncar;
    // The walk takes 3 seconds, so the figure stands for about one more before the check hides it.
    invoke("CheckPaasengerState", 4.0f, [this] { CheckPaasengerState(); });
  } else if (mPassengerstate == ePassengerState::Drop) {
    GameObject* board = _goGetpoint.get();
    GameObject* drop = DropPOint.get();
    if (!board || !drop) return;
    figure->transform().setPosition(board->transform().position());
    walk(*figure, *drop);
    mPassengerstate = ePassengerState::None;
    invoke("CheckPaasengerState", 1.0f, [this] { CheckPaasengerState(); });
  }
}

void PassengerScript::OnCompleteWalk() {
  if (auto* h = handlerOf(_goPassenger)) h->WalkToCar();
}

void PassengerScript::OnCompleteidle() {
  logInfo("Moe Complete");
  if (auto* h = handlerOf(_goPassenger)) h->RandomIdle();
}

void PassengerScript::CheckPaasengerState() {
  GameObject* figure = _goPassenger.get();
  if (mPassengerstate == ePassengerState::Oncar) {
    if (figure) figure->setActive(false);
    return;
  }
  // Reached after a drop, where the state is None: the figure is made visible and its walk
  // animation requested one second into the walk.
  if (figure) figure->setActive(true);
  OnCompleteWalk();
}

}  // namespace hauler
