#pragma once
// Delayed calls and waiting routines, driven by the main loop. Both belong to a component:
// delayed calls end when it is destroyed, routines also when its object is hidden.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"

namespace hauler {

class Component;
class Time;

class Scheduler {
 public:
  explicit Scheduler(const Time& time) : time_(time) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  /// Runs `fn` once `delay` seconds of scaled time have passed. A delay of 0 runs at the
  /// next processing of delayed calls, never from inside this call.
  void invoke(Component& owner, std::string name, float delay, std::function<void()> fn);
  void cancelInvoke(const Component& owner, std::string_view name);
  void cancelAllInvokes(const Component& owner);
  bool isInvoking(const Component& owner, std::string_view name) const;

  /// Starts a routine: it runs at once up to its first wait. Returns an id for stopRoutine.
  long startRoutine(Component& owner, Routine routine);
  void stopRoutine(long id);
  void stopRoutines(const Component& owner);
  std::size_t runningRoutines() const;

  /// The main loop's two passes. Entries added during a pass wait for the next one.
  void processDelayedCalls();
  void processRoutines();

 private:
  struct Call {
    std::weak_ptr<Component> owner;
    const Component* ownerKey;
    std::string name;
    double due;
    long seq;
    std::function<void()> fn;
    bool cancelled = false;
  };
  struct Running {
    std::weak_ptr<Component> owner;
    const Component* ownerKey;
    Routine::Handle handle;
    long id;
    bool stopped = false;
  };
  bool resumeDue(Running& r);
  void compactRoutines();

  const Time& time_;
  std::vector<Call> calls_;
  std::vector<Running> routines_;
  long nextSeq_ = 0;
  long nextRoutineId_ = 1;
  bool inRoutinePass_ = false;
};

}  // namespace hauler
