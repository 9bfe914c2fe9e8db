/*
 * Runs delayed calls and waiting coroutines for components, each kind in its own vector and its
 * own pass. Entries are flagged cancelled or stopped first and erased later, so code running
 * inside a pass can add or stop entries without shifting the indices in use. An entry refers to
 * its owner weakly, and a pass checks that owner before running it. The frame pool recycles memory
 * blocks by size class through linked free lists.
 */
#include "engine/core/scheduler.h"

#include <algorithm>
#include <new>

#include "engine/core/component.h"
#include "engine/core/time.h"

namespace hauler {

double routineScaledNow(const Time& t) { return t.timeExact(); }
double routineUnscaledNow(const Time& t) { return t.unscaledTimeExact(); }

RoutineFramePool& RoutineFramePool::get() {
  static RoutineFramePool pool;
  return pool;
}

RoutineFramePool::~RoutineFramePool() {
  // The next link is read before the block that stores it is deleted.
  for (FreeFrame*& head : free_)
    while (head) ::operator delete(std::exchange(head, head->next));
}

// Sizes 1 to kGranule share class 0 and kGranule + 1 starts class 1. A size of 0 counts as 1, so
// the subtraction cannot wrap.
void* RoutineFramePool::allocate(std::size_t size) {
  const std::size_t cls = (std::max<std::size_t>(size, 1) - 1) / kGranule;
  if (cls >= kClasses) return ::operator new(size);
  if (FreeFrame* f = free_[cls]) {
    free_[cls] = f->next;
    f->~FreeFrame();
    return f;
  }
  // Allocates the full class size, so the block can later serve a larger request of the same
  // class.
  return ::operator new((cls + 1) * kGranule);
}

// `size` must fall in the class used at allocation, or the block joins a list whose requests it
// may not fit.
void RoutineFramePool::release(void* frame, std::size_t size) noexcept {
  if (!frame) return;
  const std::size_t cls = (std::max<std::size_t>(size, 1) - 1) / kGranule;
  if (cls >= kClasses) {
    ::operator delete(frame);
    return;
  }
  // The link is built inside the released block itself, so the list needs no memory of its own.
  free_[cls] = ::new (frame) FreeFrame{free_[cls]};
}

std::size_t RoutineFramePool::freeFrames() const {
  std::size_t n = 0;
  for (const FreeFrame* head : free_)
    for (const FreeFrame* f = head; f; f = f->next) ++n;
  return n;
}

Scheduler::~Scheduler() {
  // Handles do not free their coroutine frames, so routines still waiting are destroyed here.
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
}

// A negative delay counts as 0. The sequence number settles ties between equal due times.
void Scheduler::invoke(Component& owner, std::string name, float delay, std::function<void()> fn) {
  calls_.push_back(Call{owner.weak_from_this(), &owner, std::move(name), time_.timeExact() + std::max(0.0f, delay),
                        nextSeq_++, std::move(fn)});
}

void Scheduler::cancelInvoke(const Component& owner, std::string_view name) {
  // Only flags the entries: a running call may cancel others while processDelayedCalls still uses
  // indices into this vector.
  for (auto& c : calls_)
    if (c.ownerKey == &owner && c.name == name) c.cancelled = true;
}

void Scheduler::cancelAllInvokes(const Component& owner) {
  for (auto& c : calls_)
    if (c.ownerKey == &owner) c.cancelled = true;
}

bool Scheduler::isInvoking(const Component& owner, std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return !c.cancelled && c.ownerKey == &owner && c.name == name; });
}

void Scheduler::processDelayedCalls() {
  // Only the calls that exist when the pass starts are looked at; calls scheduled by a
  // running call (even with delay 0) wait for the next pass.
  const std::size_t count = calls_.size();
  // Due calls run in the order of their due time, then of scheduling.
  bool anyDue = false;
  for (std::size_t i = 0; i < count; ++i)
    if (!calls_[i].cancelled && time_.reached(calls_[i].due)) anyDue = true;
  if (anyDue) {
    for (;;) {
      std::size_t best = count;
      for (std::size_t i = 0; i < count; ++i) {
        const Call& c = calls_[i];
        if (c.cancelled || !time_.reached(c.due)) continue;
        // At time 2, calls due at 2.0 (seq 5), 1.5 (seq 7) and 2.0 (seq 3) run as seq 7, 3, 5. The
        // search restarts after each call, so one cancelled by an earlier call is skipped.
        if (best == count || c.due < calls_[best].due || (c.due == calls_[best].due && c.seq < calls_[best].seq))
          best = i;
      }
      if (best == count) break;
      calls_[best].cancelled = true;  // consumed
      auto owner = calls_[best].owner.lock();
      if (!owner || owner->isDestroyed()) continue;
      // Moved out first because the function may call invoke(), which can reallocate calls_ while
      // it runs.
      std::function<void()> fn = std::move(calls_[best].fn);
      fn();
    }
  }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

long Scheduler::startRoutine(Component& owner, Routine routine) {
  // Real ids start at 1, so 0 can mean that nothing was started.
  if (!routine.valid()) return 0;
  Routine::Handle h = routine.release();
  h.promise().time = &time_;
  const long id = nextRoutineId_++;
  h.resume();  // runs up to its first wait
  if (h.done()) {
    h.destroy();
    return id;
  }
  routines_.push_back(Running{owner.weak_from_this(), &owner, h, id});
  return id;
}

void Scheduler::stopRoutine(long id) {
  for (auto& r : routines_)
    if (r.id == id) r.stopped = true;
  // During a pass the stopped routine may be the one executing, and its frame must not be
  // destroyed under it; the pass compacts when it ends.
  if (!inRoutinePass_) compactRoutines();
}

void Scheduler::stopRoutines(const Component& owner) {
  for (auto& r : routines_)
    if (r.ownerKey == &owner) r.stopped = true;
  if (!inRoutinePass_) compactRoutines();
}

std::size_t Scheduler::runningRoutines() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const Running& r) { return !r.stopped; }));
}

bool Scheduler::resumeDue(Running& r) {
  auto& p = r.handle.promise();
  switch (p.wait) {
    case WaitKind::None:
    case WaitKind::Frame:
      return true;
    case WaitKind::ScaledUntil:
      return time_.reached(p.until);
    case WaitKind::UnscaledUntil:
      return time_.reachedUnscaled(p.until);
    case WaitKind::Predicate:
      // An empty predicate counts as fulfilled, so the routine cannot wait on it forever.
      return !p.predicate || p.predicate();
  }
  return true;
}

void Scheduler::processRoutines() {
  inRoutinePass_ = true;
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (routines_[i].stopped) continue;
    // The locked pointer also keeps the component alive while its routine runs below.
    auto owner = routines_[i].owner.lock();
    if (!owner || owner->isDestroyed()) {
      routines_[i].stopped = true;
      continue;
    }
    if (!resumeDue(routines_[i])) continue;
    // A copy of the handle, since resuming may append to routines_ and invalidate references into
    // it.
    Routine::Handle h = routines_[i].handle;
    h.promise().wait = WaitKind::None;
    h.promise().predicate = nullptr;
    h.resume();  // may start routines (appended past `count`) or stop any of them
    if (h.done()) routines_[i].stopped = true;
  }
  inRoutinePass_ = false;
  compactRoutines();
}

void Scheduler::compactRoutines() {
  for (auto& r : routines_)
    if (r.stopped && r.handle) {
      // Erasing an entry would not free its frame, so it is destroyed first.
      r.handle.destroy();
      r.handle = {};
    }
  std::erase_if(routines_, [](const Running& r) { return r.stopped; });
}

}  // namespace hauler
