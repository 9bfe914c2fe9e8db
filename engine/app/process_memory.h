#pragma once
// How much memory the game's process holds, as the system counts it (resident pages), for
// the frame report.
#include <cstdint>

namespace hauler {

struct ProcessMemory {
  /// The most resident memory the process has held so far; 0 where the system does not say.
  std::uint64_t peakBytes = 0;
  /// Resident memory now; 0 where the system does not say.
  std::uint64_t currentBytes = 0;
};

ProcessMemory readProcessMemory();

}  // namespace hauler
