/*
 * The Animator supplies a state and its time, poseOf turns them into angles, and lateUpdate writes
 * those to the parts, blending two poses during a transition. update feeds the Animator in turn:
 * it sets Board when a walk arrives and asks the handler for idles while the figure stands. All
 * the motion is computed from sines, so the Animator's states serve as clocks and no clips are
 * read here.
 */
#include "game/actors/passenger_figure.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/actors/animation_handler.h"
#include "game/level/passengers.h"

namespace hauler {

namespace {
// Must keep the order of the addState calls below, since lateUpdate hands the Animator's state
// number straight to poseOf.
enum State { kIdle0, kIdle1, kIdle2, kWalk, kBoard };
constexpr float kTau = 6.2831853f;
}  // namespace

std::shared_ptr<const AnimatorController> passengerController() {
  // Built on the first call and shared by later ones; const, because a change would reach each
  // figure using it.
  static const auto controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->addInt("IdleType");
    c->addTrigger("Idle");
    c->addTrigger("WalkState");
    c->addBool("Move");
    c->addBool("Board");
    c->addState("Idle0", 3.0f);
    c->addState("Idle1", 1.2f);
    c->addState("Idle2", 4.0f);
    c->addState("Walk", 0.8f);
    c->addState("Board", 1.0f, false);
    c->addTransition("Walk", "Board", 0.3f).whenBool("Board", true);
    // Requiring Board to be false matters: Move can still be true on arrival, and this transition
    // would otherwise pull the figure out of Board.
    c->addTransition("*", "Walk", 0.25f).whenBool("Move", true).whenBool("Board", false);
    for (int k = 0; k < 3; ++k)
      c->addTransition("*", "Idle" + std::to_string(k), 0.4f)
          .whenBool("Move", false)
          .whenTrigger("Idle")
          .whenInt("IdleType", AnimTest::Equals, k);
    return c;
  }();
  return controller;
}

PassengerFigure::Pose PassengerFigure::poseOf(int state, float t) {
  Pose p;
  switch (state) {
    case kIdle0:
      p.armL = p.armR = 4 * std::sin(kTau * t / 3.0f);
      break;
    case kIdle1:  // one arm up, waving
      // Two 0.6 s waves fit the 1.2 s state, so the arm ends where it began and a repeat shows no
      // jump.
      p.armR = 160 + 18 * std::sin(kTau * t / 0.6f);
      p.armSpread = 15;
      break;
    case kIdle2:  // looking round, hands on hips
      p.headYaw = 45 * std::sin(kTau * t / 4.0f);
      p.armSpread = 35;
      p.armL = p.armR = -20;
      break;
    case kWalk: {
      const float swing = 32 * std::sin(kTau * t / 0.8f);
      p.legL = swing;
      p.legR = -swing;
      p.armL = -swing * 0.8f;
      p.armR = swing * 0.8f;
      p.lift = 0.04f * std::abs(std::sin(kTau * t / 0.8f));
      break;
    }
    case kBoard: {  // stepping up, reaching for the handrail
      const float step = std::sin(kTau * t / 0.5f);
      // The halves of the sine take turns: at 0.125 s the left leg is up 60 degrees, at 0.375 s
      // the right.
      p.legL = 60 * std::max(0.0f, step);
      p.legR = 60 * std::max(0.0f, -step);
      p.armL = p.armR = 150;
      p.lift = 0.6f * std::min(1.0f, t);
      break;
    }
    default:
      break;
  }
  return p;
}

void PassengerFigure::start() {
  anim_ = gameObject()->getComponent<Animator>();
  handler_ = gameObject()->getComponent<AnimationHandler>();
  walker_ = gameObject()->getComponent<Passengers>();
  // Due at once, so a standing figure gets its first random idle on its first update.
  nextIdle_ = time().time();
}

void PassengerFigure::update() {
  if (!anim_) return;
  if (walker_ && walker_->Move) {
    const Vec3 at = transform().position();
    const Vec2 gap{walker_->Target.x - at.x, walker_->Target.z - at.z};
    // Height is left out of the gap, so a target above or below the figure still counts as
    // reached.
    if (glm::length(gap) < 0.05f) anim_->SetBool("Board", true);
    return;
  }
  if (handler_ && time().time() >= nextIdle_) {
    handler_->RandomIdle();
    nextIdle_ = time().time() + idleEvery;
  }
}

void PassengerFigure::lateUpdate() {
  if (!anim_ || anim_->state() < 0) return;
  Pose p = poseOf(anim_->state(), anim_->stateTime());
  // A negative previous state means no blend is running. Otherwise the weight belongs to the
  // current pose: at 0.25, a current 40 and a previous 0 give 10.
  if (anim_->previousState() >= 0) {
    const Pose q = poseOf(anim_->previousState(), anim_->previousStateTime());
    const float w = anim_->blendWeight();
    auto mix = [w](float a, float b) { return b + (a - b) * w; };
    // The values must follow the field order of Pose, where lift comes before armSpread.
    p = {mix(p.armL, q.armL),       mix(p.armR, q.armR), mix(p.legL, q.legL),          mix(p.legR, q.legR),
         mix(p.headYaw, q.headYaw), mix(p.lift, q.lift), mix(p.armSpread, q.armSpread)};
  }
  auto turn = [](const Ref<GameObject>& part, const Vec3& euler) {
    if (auto* o = part.get()) o->transform().setLocalEulerAngles(euler);
  };
  // Limbs hang down from their pivots: a positive angle swings them forward and up.
  turn(armL, {-p.armL, 0, -p.armSpread});
  turn(armR, {-p.armR, 0, p.armSpread});
  turn(legL, {-p.legL, 0, 0});
  turn(legR, {-p.legR, 0, 0});
  turn(head, {0, p.headYaw, 0});
  // Replaces the whole local position, so the body must have its rest place at its parent's
  // origin.
  if (auto* b = body.get()) b->transform().setLocalPosition({0, p.lift, 0});
}

}  // namespace hauler
