/*
 * Estimates the process's start by taking the processor time used so far from the steady clock's
 * present reading.
 */
#include "engine/app/process_start.h"

#include <ctime>

namespace hauler {

std::chrono::steady_clock::time_point processStart() {
  const auto now = std::chrono::steady_clock::now();
  timespec used{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used) != 0) return now;
  return now - std::chrono::seconds(used.tv_sec) - std::chrono::nanoseconds(used.tv_nsec);
}

}  // namespace hauler
