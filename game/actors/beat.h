#pragma once
// Keeps a repeating routine on its own beat. A routine resumes in the first frame at or after
// its wait ends and then waits again from that frame, so at 60 frames a second a cycle of
// half-second waits would now and then run a frame long and slowly drift. A Beat counts each
// wait from where the previous one was due instead.
#include <algorithm>

#include "engine/core/time.h"

namespace hauler {

class Beat {
 public:
  explicit Beat(const Time& time) : time_(time), next_(time.timeExact()) {}
  /// Seconds to wait for the next beat, `step` after the last one was due.
  float wait(float step) {
    next_ += step;
    return static_cast<float>(std::max(0.0, next_ - time_.timeExact()));
  }

 private:
  const Time& time_;
  double next_;
};

}  // namespace hauler
