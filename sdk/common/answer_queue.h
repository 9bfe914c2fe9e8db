#pragma once
// Answers of an outside service. A real service answers later, on the main loop, never
// inside the call that asked; the stand-ins post their answers here with a latency of real
// time and deliver them from the frame's first pass.
#include <functional>
#include <vector>

namespace hauler {

class Time;

class AnswerQueue {
 public:
  explicit AnswerQueue(const Time& time) : time_(time) {}

  /// Delivers `answer` once `latency` seconds of unscaled time have passed (at the earliest
  /// in the next frame).
  void post(double latency, std::function<void()> answer);
  /// Runs the answers that are due, in the order they fall due; answers posted meanwhile wait.
  void deliverDue();
  std::size_t pending() const { return entries_.size(); }

 private:
  struct Entry {
    double due;
    long seq;
    std::function<void()> answer;
  };
  const Time& time_;
  std::vector<Entry> entries_;
  std::vector<Entry> due_;
  long nextSeq_ = 0;
};

}  // namespace hauler
