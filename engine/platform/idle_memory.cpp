#include "engine/platform/idle_memory.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>
#endif

namespace hauler {

void returnFreeHeapPages() {
#if defined(M_TRIM_THRESHOLD)
  malloc_trim(0);
#endif
}

#if defined(__linux__)
namespace {

struct Mapping {
  std::uintptr_t start = 0;
  std::uintptr_t end = 0;
  bool candidate = false;  // the library asked for, and never writable
  std::size_t residentKib = 0;
  std::size_t ownKib = 0;  // pages copied on write: not the file's any more
};

// Reads /proc/self/smaps: each mapping's line, then its counters.
std::vector<Mapping> libraryMappings(std::string_view fileNamePart) {
  std::vector<Mapping> found;
  std::FILE* f = std::fopen("/proc/self/smaps", "r");
  if (!f) return found;
  char line[4096];
  Mapping* current = nullptr;
  while (std::fgets(line, sizeof line, f)) {
    unsigned long start = 0, end = 0;
    char perms[8] = {};
    int pathAt = 0;
    if (std::sscanf(line, "%lx-%lx %7s %*s %*s %*s %n", &start, &end, perms, &pathAt) == 3 && pathAt > 0) {
      std::string_view path(line + pathAt);
      if (path.ends_with('\n')) path.remove_suffix(1);
      const auto slash = path.rfind('/');
      const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
      const bool wanted = path.starts_with('/') && file.find(fileNamePart) != std::string_view::npos;
      current = nullptr;
      if (!wanted) continue;
      found.push_back({start, end, std::strchr(perms, 'w') == nullptr, 0, 0});
      current = &found.back();
      continue;
    }
    if (!current) continue;
    std::size_t kib = 0;
    if (std::sscanf(line, "Rss: %zu kB", &kib) == 1) current->residentKib = kib;
    if (std::sscanf(line, "Anonymous: %zu kB", &kib) == 1) current->ownKib = kib;
  }
  std::fclose(f);
  return found;
}

}  // namespace

std::size_t dropLibraryPages(std::string_view fileNamePart) {
  if (fileNamePart.empty()) return 0;
  std::size_t dropped = 0;
  for (const Mapping& m : libraryMappings(fileNamePart)) {
    if (!m.candidate || m.ownKib != 0 || m.residentKib == 0) continue;
    // A private mapping that was never written holds exactly the file's pages.
    if (madvise(reinterpret_cast<void*>(m.start), m.end - m.start, MADV_DONTNEED) == 0) dropped += m.residentKib * 1024;
  }
  return dropped;
}
#else
std::size_t dropLibraryPages(std::string_view) { return 0; }
#endif

}  // namespace hauler
