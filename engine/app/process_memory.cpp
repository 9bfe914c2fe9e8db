#include "engine/app/process_memory.h"

#include <fstream>
#include <string>

namespace hauler {

ProcessMemory readProcessMemory() {
  // Linux lists both in kB in the process's status file; other systems leave them at 0.
  ProcessMemory m;
  std::ifstream status("/proc/self/status");
  std::string key;
  std::uint64_t kib = 0;
  while (status >> key) {
    if (key == "VmHWM:" && status >> kib) m.peakBytes = kib * 1024;
    if (key == "VmRSS:" && status >> kib) m.currentBytes = kib * 1024;
  }
  return m;
}

}  // namespace hauler
