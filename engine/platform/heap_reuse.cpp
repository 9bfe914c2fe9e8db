/*
 * Sets mallopt options where the C library's malloc.h defines them; elsewhere both functions do
 * nothing.
 */
#include "engine/platform/heap_reuse.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace hauler {

void keepFreedHeapForReuse() {
#if defined(M_TRIM_THRESHOLD)
  // 64 << 20 is 67,108,864 bytes.
  constexpr int kKeep = 64 << 20;
  mallopt(M_TRIM_THRESHOLD, kKeep);
#endif
}

void shareOneHeapAcrossThreads() {
#if defined(M_ARENA_MAX)
  mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace hauler
