/*
 * Animates transforms, alpha and plain numbers over time from a pool of reusable records. Creating
 * a tween takes a slot from free_, lists it in active_ and returns a handle whose id combines slot
 * and generation; handle setters look the record up by that id and do nothing once the tween has
 * ended. Once a frame afterLateUpdate passes the active records to advance, which captures the
 * start value through begin when the delay is over and writes the eased value through apply.
 * Ending or cancelling just marks a record; releaseEnded later frees the slot and changes its
 * generation, which cuts off old handles.
 */
#include "engine/tween/tween_system.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/alpha_target.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace hauler {
namespace {

// The enum's number is the index, so the labels must keep the order of Kind; a kind added without
// a label would shift the names or read past the end.
const char* kindLabel(int kind) {
  static constexpr const char* kLabels[] = {"move",   "moveLocal",   "move axis",    "moveLocal axis",
                                            "rotate", "rotateLocal", "rotateAround", "rotateAround",
                                            "scale",  "alpha",       "value"};
  return kLabels[kind];
}

void checkSeconds(float seconds, const char* what, const char* kind, const GameObject* obj) {
  // isfinite turns away NaN and infinity, which would otherwise reach the time arithmetic in
  // advance. Zero passes and means the tween finishes on its first due frame.
  if (std::isfinite(seconds) && seconds >= 0) return;
  std::string msg = std::string(kind) + " tween";
  if (obj) msg += " on '" + obj->name() + "'";
  msg += ": " + std::string(what) + " must be a number of seconds >= 0, got " + std::to_string(seconds);
  throw std::invalid_argument(msg);
}

/// The angle `to` written so that going from `from` to it is the short way round.
float shortWayTo(float from, float to) {
  // fmod leaves a difference within one turn, which is then folded into -180 to 180. From 350 to
  // 10 the difference is -340, becomes 20, and the result is 370, so the result may lie outside 0
  // to 360.
  float delta = std::fmod(to - from, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta < -180.0f) delta += 360.0f;
  return from + delta;
}

}  // namespace

// ---- Tween handle ----

Tween& Tween::setEase(Ease ease) {
  // An empty handle has no system_ and an ended tween is not found; both skip the change, so call
  // chains need no check.
  if (auto* r = system_ ? system_->find(id_) : nullptr) r->ease = ease;
  return *this;
}

Tween& Tween::setDelay(float seconds) {
  if (auto* r = system_ ? system_->find(id_) : nullptr) {
    checkSeconds(seconds, "delay", kindLabel(static_cast<int>(r->kind)), r->target.get());
    // The delay counts from the tween's creation, not from this call. It is checked first, so a
    // bad value leaves the earlier delay in place.
    r->delay = seconds;
  }
  return *this;
}

Tween& Tween::setFrom(float value) {
  if (auto* r = system_ ? system_->find(id_) : nullptr) system_->setFrom(*r, Vec3{value, 0, 0}, true);
  return *this;
}

Tween& Tween::setFrom(const Vec3& value) {
  if (auto* r = system_ ? system_->find(id_) : nullptr) system_->setFrom(*r, value, false);
  return *this;
}

Tween& Tween::setLoopOnce() {
  if (auto* r = system_ ? system_->find(id_) : nullptr) r->loop = TweenLoop::Once;
  return *this;
}

Tween& Tween::setLoopRestart(int count) {
  if (auto* r = system_ ? system_->find(id_) : nullptr) {
    if (count == 0 || count < -1)
      throw std::invalid_argument(std::string(kindLabel(static_cast<int>(r->kind))) +
                                  " tween: loop count must be -1 (endless) or at least 1, got " +
                                  std::to_string(count));
    // advance tests for loopCount > 0 before it ends a loop, so -1 repeats until the tween is
    // cancelled or its object goes away.
    r->loop = TweenLoop::Restart;
    r->loopCount = count;
  }
  return *this;
}

Tween& Tween::setLoopPingPong(int count) {
  if (auto* r = system_ ? system_->find(id_) : nullptr) {
    if (count == 0 || count < -1)
      throw std::invalid_argument(std::string(kindLabel(static_cast<int>(r->kind))) +
                                  " tween: ping-pong count must be -1 (endless) or at least 1, got " +
                                  std::to_string(count));
    // One count is the way there and back: with a duration of 1 s and a count of 2 the tween takes
    // 4 s and ends on its start value.
    r->loop = TweenLoop::PingPong;
    r->loopCount = count;
  }
  return *this;
}

Tween& Tween::setOnComplete(std::function<void()> fn) {
  // Replaces an earlier callback. It runs from complete() alone, so a cancelled tween, or one
  // whose object was destroyed, does not call it.
  if (auto* r = system_ ? system_->find(id_) : nullptr) r->onComplete = std::move(fn);
  return *this;
}

Tween& Tween::setIgnoreTimeScale(bool ignore) {
  if (auto* r = system_ ? system_->find(id_) : nullptr) r->unscaled = ignore;
  return *this;
}

bool Tween::isRunning() const { return system_ && system_->isTweening(id_); }

// ---- TweenSystem ----

TweenSystem::TweenSystem(Engine& engine, std::size_t capacity) : engine_(engine) {
  records_.resize(capacity);
  active_.reserve(capacity);
  free_.reserve(capacity);
  // Filled from the highest slot down because create() takes from the back: with a capacity of 3
  // the list is 2, 1, 0 and slot 0 goes out first.
  for (std::size_t i = capacity; i-- > 0;) free_.push_back(static_cast<std::uint32_t>(i));
}

TweenSystem::~TweenSystem() = default;

TweenId TweenSystem::makeId(std::uint32_t slot, std::uint32_t generation) {
  // The generation fills the upper 32 bits and the slot the lower: slot 5 in generation 2 gives 2
  // * 2^32 + 5 = 8589934597.
  return (static_cast<TweenId>(generation) << 32) | slot;
}

TweenSystem::Record* TweenSystem::find(TweenId id) {
  return const_cast<Record*>(static_cast<const TweenSystem*>(this)->find(id));
}

const TweenSystem::Record* TweenSystem::find(TweenId id) const {
  const auto slot = static_cast<std::uint32_t>(id & 0xffffffffu);
  const auto generation = static_cast<std::uint32_t>(id >> 32);
  if (id == 0 || slot >= records_.size()) return nullptr;
  const Record& r = records_[slot];
  // The generation rejects a handle whose slot now serves another tween; the state rejects one
  // that has ended but still waits for releaseEnded.
  if (r.generation != generation || r.state != State::Active) return nullptr;
  return &r;
}

Tween TweenSystem::create(Kind kind, GameObject* obj, const Vec3& to, float duration) {
  // Checked before a slot is taken, so a throw leaves the pool unchanged.
  checkSeconds(duration, "duration", kindLabel(static_cast<int>(kind)), obj);
  if (free_.empty()) {
    // Grow the pool; the deque keeps existing records where they are.
    const auto first = static_cast<std::uint32_t>(records_.size());
    // Doubles the pool but adds at least 64 records: 10 become 74, 100 become 200.
    const std::size_t more = records_.size() < 64 ? 64 : records_.size();
    records_.resize(records_.size() + more);
    active_.reserve(records_.size());
    free_.reserve(records_.size());
    for (auto i = static_cast<std::uint32_t>(records_.size()); i-- > first;) free_.push_back(i);
  }
  const std::uint32_t slot = free_.back();
  free_.pop_back();
  // The slot may have served an earlier tween, so its settings are all written anew. The two
  // callbacks are not, because releaseEnded has already emptied them.
  Record& r = records_[slot];
  r.state = State::Active;
  r.kind = kind;
  r.axis = 0;
  r.bound = obj != nullptr;
  r.hasFrom = false;
  r.started = false;
  r.unscaled = false;
  r.ease = kDefaultEase;
  r.loop = TweenLoop::Once;
  r.loopCount = -1;
  r.duration = duration;
  r.delay = 0;
  // Both clocks are noted, so setIgnoreTimeScale can switch between them later and still measure
  // from the moment of creation.
  r.createdScaled = engine_.time().timeExact();
  r.createdUnscaled = engine_.time().unscaledTimeExact();
  if (obj)
    r.target = obj->ref();
  else
    r.target.reset();
  r.alphaOwner.reset();
  r.alphaTarget = nullptr;
  r.from = Vec3{0};
  r.to = to;
  // Keeps the caller's angles, since begin() may rewrite to for the short way round.
  r.requested = to;
  r.rotationAxis = Vec3{0, 1, 0};
  r.baseRotation = Quat{1, 0, 0, 0};
  active_.push_back(slot);
  return Tween(this, makeId(slot, r.generation));
}

Tween TweenSystem::move(GameObject& obj, const Vec3& to, float duration) {
  return create(Kind::Move, &obj, to, duration);
}
Tween TweenSystem::moveLocal(GameObject& obj, const Vec3& to, float duration) {
  return create(Kind::MoveLocal, &obj, to, duration);
}

Tween TweenSystem::moveAxis(GameObject& obj, bool local, int axis, float to, float duration) {
  Tween t = create(local ? Kind::MoveLocalAxis : Kind::MoveAxis, &obj, Vec3{to, 0, 0}, duration);
  // The single target number travels in x whatever the axis; axis picks the component to read and
  // write. Setting it after create() is early enough, as begin() has not run yet.
  find(t.id())->axis = axis;
  return t;
}
Tween TweenSystem::moveX(GameObject& obj, float to, float duration) { return moveAxis(obj, false, 0, to, duration); }
Tween TweenSystem::moveY(GameObject& obj, float to, float duration) { return moveAxis(obj, false, 1, to, duration); }
Tween TweenSystem::moveZ(GameObject& obj, float to, float duration) { return moveAxis(obj, false, 2, to, duration); }
Tween TweenSystem::moveLocalX(GameObject& obj, float to, float duration) {
  return moveAxis(obj, true, 0, to, duration);
}
Tween TweenSystem::moveLocalY(GameObject& obj, float to, float duration) {
  return moveAxis(obj, true, 1, to, duration);
}
Tween TweenSystem::moveLocalZ(GameObject& obj, float to, float duration) {
  return moveAxis(obj, true, 2, to, duration);
}

Tween TweenSystem::rotate(GameObject& obj, const Vec3& eulerDegrees, float duration) {
  return create(Kind::Rotate, &obj, eulerDegrees, duration);
}
Tween TweenSystem::rotateLocal(GameObject& obj, const Vec3& eulerDegrees, float duration) {
  return create(Kind::RotateLocal, &obj, eulerDegrees, duration);
}

Tween TweenSystem::rotateAround(GameObject& obj, const Vec3& axis, float degrees, float duration, Space space) {
  const float len = glm::length(axis);
  // Written as a negated comparison so that a NaN length is refused as well.
  if (!(len > 1e-6f) || !std::isfinite(len))
    throw std::invalid_argument("rotateAround tween on '" + obj.name() + "': the axis must be a non-zero vector");
  Tween t = create(space == Space::Self ? Kind::RotateAroundSelf : Kind::RotateAroundWorld, &obj, Vec3{degrees, 0, 0},
                   duration);
  // angleAxis expects a unit vector, so the length is divided out. The angle is not shortened as
  // in rotate(): 720 degrees makes two full turns.
  find(t.id())->rotationAxis = axis / len;
  return t;
}

Tween TweenSystem::scale(GameObject& obj, const Vec3& to, float duration) {
  return create(Kind::Scale, &obj, to, duration);
}

Tween TweenSystem::alpha(GameObject& obj, float to, float duration) {
  // The first living component that can fade is used; further ones on the same object are left
  // alone.
  for (auto& c : obj.components())
    if (!c->isDestroyed() && dynamic_cast<AlphaTarget*>(c.get())) return alpha(*c, to, duration);
  // A bad duration throws even when there is nothing to fade. The empty handle returned below
  // ignores its setters, so an onComplete given to it does not run.
  checkSeconds(duration, "duration", "alpha", &obj);
  logWarning("alpha tween on '", obj.name(), "': the object has nothing to fade");
  return Tween{};
}

Tween TweenSystem::alpha(Component& target, float to, float duration) {
  auto* faded = dynamic_cast<AlphaTarget*>(&target);
  GameObject* obj = target.gameObject();
  if (!faded)
    throw std::invalid_argument("alpha tween: component " + target.typeName() + " on '" +
                                (obj ? obj->name() : std::string("(destroyed)")) + "' has no alpha to fade");
  if (!obj) {
    checkSeconds(duration, "duration", "alpha", nullptr);
    return Tween{};  // its object is gone: nothing to fade
  }
  Tween t = create(Kind::Alpha, obj, Vec3{to, 0, 0}, duration);
  Record& r = *find(t.id());
  // The raw alphaTarget pointer is valid only as long as the component lives. This weak reference
  // lets liveTarget notice its end without keeping it alive.
  r.alphaOwner = target.shared_from_this();
  r.alphaTarget = faded;
  return t;
}

// Without an owner the tween runs until it completes or is cancelled by id or by cancelAll.
// onUpdate is first called in a later update pass, not here.
Tween TweenSystem::value(float from, float to, float duration, std::function<void(float)> onUpdate) {
  Tween t = create(Kind::Value, nullptr, Vec3{to, 0, 0}, duration);
  Record& r = *find(t.id());
  r.onUpdate = std::move(onUpdate);
  r.from = Vec3{from, 0, 0};
  r.hasFrom = true;
  return t;
}

Tween TweenSystem::value(GameObject& owner, float from, float to, float duration, std::function<void(float)> onUpdate) {
  // Binding to the owner ends the tween when that object is destroyed and lets cancel(owner) reach
  // it; the transform is not touched.
  Tween t = create(Kind::Value, &owner, Vec3{to, 0, 0}, duration);
  Record& r = *find(t.id());
  r.onUpdate = std::move(onUpdate);
  r.from = Vec3{from, 0, 0};
  r.hasFrom = true;
  return t;
}

void TweenSystem::setFrom(Record& r, const Vec3& value, bool scalar) {
  // These kinds keep their number in x. A vector passed to them would lose y and z unnoticed, so a
  // mismatch throws instead.
  const bool scalarKind = r.kind == Kind::MoveAxis || r.kind == Kind::MoveLocalAxis ||
                          r.kind == Kind::RotateAroundSelf || r.kind == Kind::RotateAroundWorld ||
                          r.kind == Kind::Alpha || r.kind == Kind::Value;
  if (scalar != scalarKind) {
    std::string msg = std::string(kindLabel(static_cast<int>(r.kind))) + " tween";
    if (auto* o = r.target.get()) msg += " on '" + o->name() + "'";
    msg += scalarKind ? ": setFrom takes one number here, not a vector" : ": setFrom takes a vector here, not a number";
    throw std::invalid_argument(msg);
  }
  GameObject* obj = liveTarget(r);
  // The object is gone; the record is left for advance() to end.
  if (r.bound && !obj) return;
  r.from = value;
  r.hasFrom = true;
  r.started = false;
  // The object shows the start value at once, also while a delay runs.
  begin(r, obj);
  // For a value tween this calls onUpdate at once, from inside the caller's setFrom.
  apply(r, obj, 0.0f, false, true);
}

void TweenSystem::cancel(const GameObject& obj) {
  for (std::uint32_t slot : active_) {
    Record& r = records_[slot];
    // Marks the record and leaves active_ as it is, because a callback may call this while the
    // update pass walks that list. The object keeps the value it has reached.
    if (r.state == State::Active && r.bound && r.target.get() == &obj) r.state = State::Ended;
  }
}

void TweenSystem::cancel(TweenId id) {
  if (Record* r = find(id)) r->state = State::Ended;
}

void TweenSystem::cancelAll() {
  for (std::uint32_t slot : active_) records_[slot].state = State::Ended;
}

bool TweenSystem::isTweening(const GameObject& obj) const {
  for (std::uint32_t slot : active_) {
    const Record& r = records_[slot];
    if (r.state == State::Active && r.bound && r.target.get() == &obj) return true;
  }
  return false;
}

bool TweenSystem::isTweening(TweenId id) const { return find(id) != nullptr; }

std::size_t TweenSystem::activeCount() const {
  std::size_t n = 0;
  // Ended records stay listed until the next releaseEnded, so the length of active_ would count
  // too many.
  for (std::uint32_t slot : active_) n += records_[slot].state == State::Active ? 1 : 0;
  return n;
}

GameObject* TweenSystem::liveTarget(Record& r) const {
  // Null also stands for a tween with no object, so callers test r.bound before they take null to
  // mean that the target is gone.
  if (!r.bound) return nullptr;
  GameObject* obj = r.target.get();
  if (!obj || obj->isDestroyed()) return nullptr;
  if (r.kind == Kind::Alpha) {
    auto owner = r.alphaOwner.lock();
    if (!owner || owner->isDestroyed()) return nullptr;
  }
  return obj;
}

void TweenSystem::begin(Record& r, GameObject* obj) {
  Transform* t = obj ? &obj->transform() : nullptr;
  // Without a given start the value is read now, when the delay is over, so movement during the
  // delay is taken into account. The transform is null just for a value tween without an owner,
  // which does not use it.
  if (!r.hasFrom) {
    switch (r.kind) {
      case Kind::Move:
        r.from = t->position();
        break;
      case Kind::MoveLocal:
        r.from = t->localPosition();
        break;
      case Kind::MoveAxis:
        r.from.x = t->position()[r.axis];
        break;
      case Kind::MoveLocalAxis:
        r.from.x = t->localPosition()[r.axis];
        break;
      case Kind::Rotate:
        r.from = t->eulerAngles();
        break;
      case Kind::RotateLocal:
        r.from = t->localEulerAngles();
        break;
      case Kind::RotateAroundSelf:
      case Kind::RotateAroundWorld:
        // The angle is counted from the orientation stored in baseRotation below, so it starts at
        // 0.
        r.from.x = 0;
        break;
      case Kind::Scale:
        r.from = t->localScale();
        break;
      case Kind::Alpha:
        r.from.x = r.alphaTarget->alpha();
        break;
      case Kind::Value:
        break;
    }
  }
  if (r.kind == Kind::Rotate || r.kind == Kind::RotateLocal) {
    // Works from requested rather than to, so a repeated begin() with another start does not build
    // on an angle already shifted.
    for (int i = 0; i < 3; ++i) r.to[i] = shortWayTo(r.from[i], r.requested[i]);
  }
  if (r.kind == Kind::RotateAroundSelf) r.baseRotation = t->localRotation();
  if (r.kind == Kind::RotateAroundWorld) r.baseRotation = t->rotation();
  r.started = true;
}

void TweenSystem::apply(Record& r, GameObject* obj, float eased, bool atEnd, bool atStart) {
  // eased can leave the range 0 to 1 with overshooting curves, which carries the value past its
  // target for a while.
  Vec3 v = r.from + (r.to - r.from) * eased;
  if (atStart) v = r.from;
  // The end value is assigned rather than computed, so no rounding remains. Rotations take the
  // caller's angles: a turn from 350 to 10 runs towards 370 but ends with 10.
  if (atEnd) v = (r.kind == Kind::Rotate || r.kind == Kind::RotateLocal) ? r.requested : r.to;
  Transform* t = obj ? &obj->transform() : nullptr;
  switch (r.kind) {
    case Kind::Move:
      t->setPosition(v);
      break;
    case Kind::MoveLocal:
      t->setLocalPosition(v);
      break;
    case Kind::MoveAxis: {
      // The position is read afresh and one component replaced, so tweens on different axes of the
      // same object can run together.
      Vec3 p = t->position();
      p[r.axis] = v.x;
      t->setPosition(p);
      break;
    }
    case Kind::MoveLocalAxis: {
      Vec3 p = t->localPosition();
      p[r.axis] = v.x;
      t->setLocalPosition(p);
      break;
    }
    case Kind::Rotate:
      t->setEulerAngles(v);
      break;
    case Kind::RotateLocal:
      t->setLocalEulerAngles(v);
      break;
    case Kind::RotateAroundSelf:
      // Multiplying on the right turns about the object's own axis, on the left, as below, about
      // the world's. Both start from baseRotation each frame, so rounding errors do not add up.
      t->setLocalRotation(r.baseRotation * glm::angleAxis(glm::radians(v.x), r.rotationAxis));
      break;
    case Kind::RotateAroundWorld:
      t->setRotation(glm::angleAxis(glm::radians(v.x), r.rotationAxis) * r.baseRotation);
      break;
    case Kind::Scale:
      t->setLocalScale(v);
      break;
    case Kind::Alpha:
      r.alphaTarget->setAlpha(v.x);
      break;
    case Kind::Value:
      if (r.onUpdate) r.onUpdate(v.x);
      break;
  }
}

void TweenSystem::complete(Record& r, GameObject* obj, bool endsAtStart) {
  apply(r, obj, endsAtStart ? 0.0f : 1.0f, !endsAtStart, endsAtStart);
  if (r.state != State::Active) return;  // the value callback cancelled it
  // Marked as ended before onComplete runs, so inside that callback the handle already reports
  // that it is not running.
  r.state = State::Ended;
  // The record stays untouched until releaseEnded, so the callback may create and cancel
  // tweens freely while it runs.
  if (r.onComplete) r.onComplete();
}

void TweenSystem::advance(Record& r) {
  GameObject* obj = liveTarget(r);
  if (r.bound && !obj) {
    r.state = State::Ended;
    return;
  }
  const Time& time = engine_.time();
  const double now = r.unscaled ? time.unscaledTimeExact() : time.timeExact();
  const double elapsed = now - (r.unscaled ? r.createdUnscaled : r.createdScaled) - r.delay;
  // A delay or duration ends on the frame that reaches it, rounding aside (see Time::reached).
  if (elapsed + Time::kDueTolerance < 0) return;
  // A tween let through by the tolerance may still be slightly before its start; clamping keeps
  // the progress from going negative.
  const double run = std::max(0.0, elapsed);
  const auto reached = [run](double t) { return run + Time::kDueTolerance >= t; };
  if (!r.started) begin(r, obj);

  const double d = r.duration;
  // A duration of zero finishes here whatever the loop mode, which also keeps the divisions and
  // fmod below from getting a zero divisor.
  if (d <= 0 || r.loop == TweenLoop::Once) {
    if (d <= 0 || reached(d)) return complete(r, obj, false);
    return apply(r, obj, evaluateEase(r.ease, static_cast<float>(run / d)), false, false);
  }
  if (r.loop == TweenLoop::Restart) {
    // Three rounds of 2 s complete at 6 s on the end value. Testing this before fmod matters,
    // since the phase at that moment would be 0 and show the start.
    if (r.loopCount > 0 && reached(d * r.loopCount)) return complete(r, obj, false);
    const double phase = std::fmod(run, d) / d;
    return apply(r, obj, evaluateEase(r.ease, static_cast<float>(phase)), false, false);
  }
  // Ping-pong: the way back plays the same curve in reverse.
  const double cycle = 2 * d;
  if (r.loopCount > 0 && reached(cycle * r.loopCount)) return complete(r, obj, true);
  const double c = std::fmod(run, cycle);
  // Folds the second half of the cycle back: with d = 2, a run of 3 s gives 2 - 1.5 = 0.5, and 3.5
  // s gives 0.25.
  const double phase = c < d ? c / d : 2.0 - c / d;
  apply(r, obj, evaluateEase(r.ease, static_cast<float>(phase)), false, false);
}

void TweenSystem::releaseEnded() {
  std::size_t kept = 0;
  for (std::uint32_t slot : active_) {
    Record& r = records_[slot];
    if (r.state == State::Active) {
      // Survivors move forward in place and keep their order: slots 4, 7, 2 with 7 ended become 4,
      // 2.
      active_[kept++] = slot;
      continue;
    }
    r.state = State::Free;
    // From here on, handles to the old tween no longer match, even after the slot is reused.
    ++r.generation;
    if (r.generation == 0) r.generation = 1;  // 0 would make the id read as "no tween"
    r.target.reset();
    r.alphaOwner.reset();
    r.alphaTarget = nullptr;
    // Emptying the callbacks also lets go of whatever they captured, instead of holding it until
    // the slot is reused.
    r.onComplete = nullptr;
    r.onUpdate = nullptr;
    free_.push_back(slot);
  }
  active_.resize(kept);
}

void TweenSystem::afterLateUpdate() {
  // Frees what was cancelled since the last pass; the call at the end frees what finished or was
  // cancelled during this one.
  releaseEnded();
  // Tweens created by callbacks during this pass wait for the next frame.
  const std::size_t count = active_.size();
  // Goes by index because a callback that creates a tween appends to active_, which could
  // invalidate iterators.
  for (std::size_t i = 0; i < count; ++i) {
    Record& r = records_[active_[i]];
    // A callback earlier in this pass may have cancelled this one.
    if (r.state == State::Active) advance(r);
  }
  releaseEnded();
}

TweenSystem& tweens(Engine& engine) {
  auto* t = engine.get<TweenSystem>();
  // Throws rather than returning null, so callers can use the reference without a check.
  if (!t) throw std::logic_error("no TweenSystem: add one with engine.addSubsystem<TweenSystem>(engine)");
  return *t;
}

TweenSystem& tweens(const Component& c) { return tweens(c.engine()); }

}  // namespace hauler
