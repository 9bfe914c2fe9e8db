#pragma once
// Waiting routines as C++20 coroutines. A routine is a member function returning Routine
// that co_awaits one of the waits below; the engine resumes it from the main loop.
//
//   Routine CountDown(float delay) {
//     co_await WaitForSeconds{delay};
//     ...
//   }
//   startRoutine(CountDown(1));
//
// A started routine runs at once up to its first wait. It belongs to the component that
// started it and is stopped when that component's object is hidden or destroyed.
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <utility>

namespace hauler {

class Time;

/// Keeps the memory of finished routine frames for the next routine of about the same size.
/// Routines come and go all game long (a countdown starts a new one every second), and this
/// keeps them off the heap once the first few have run. Frames are grouped in size classes;
/// larger ones go to the heap as usual. Not thread-safe: routines live on the main thread.
class RoutineFramePool {
 public:
  static RoutineFramePool& get();
  ~RoutineFramePool();

  void* allocate(std::size_t size);
  /// `size` is the size the frame was allocated with.
  void release(void* frame, std::size_t size) noexcept;

  /// Frames on the free lists (for tests).
  std::size_t freeFrames() const;

 private:
  RoutineFramePool() = default;
  static constexpr std::size_t kGranule = 64;
  static constexpr std::size_t kClasses = 16;  // frames up to 1 KiB are kept
  struct FreeFrame {
    FreeFrame* next;
  };
  FreeFrame* free_[kClasses] = {};
};

enum class WaitKind { None, Frame, ScaledUntil, UnscaledUntil, Predicate };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::function<bool()> predicate;
    const Time* time = nullptr;

    static void* operator new(std::size_t size) { return RoutineFramePool::get().allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
      RoutineFramePool::get().release(frame, size);
    }

    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { destroy(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  Handle release() { return std::exchange(handle_, {}); }

 private:
  void destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

double routineScaledNow(const Time& t);
double routineUnscaledNow(const Time& t);

/// Waits the given seconds of scaled game time (frozen while the time scale is 0).
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::ScaledUntil;
    p.until = routineScaledNow(*p.time) + seconds;
  }
  void await_resume() const noexcept {}
};

/// Waits the given seconds of unscaled time (runs on during a pause).
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::UnscaledUntil;
    p.until = routineUnscaledNow(*p.time) + seconds;
  }
  void await_resume() const noexcept {}
};

/// Waits until the next frame's routine pass.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::Frame; }
  void await_resume() const noexcept {}
};

/// Waits until the predicate holds, checked once per frame (for asynchronous operations).
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = WaitKind::Predicate;
    p.predicate = std::move(predicate);
  }
  void await_resume() const noexcept {}
};

}  // namespace hauler
