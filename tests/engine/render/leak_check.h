#pragma once
// Pauses the leak checker of sanitizer builds while third-party code (the GL driver) makes
// allocations it keeps until the process ends; a no-op in other builds.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HAULER_HAS_LSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define HAULER_HAS_LSAN 1
#endif

#ifdef HAULER_HAS_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace hauler::test {

struct ScopedLeakCheckPause {
#ifdef HAULER_HAS_LSAN
  ScopedLeakCheckPause() { __lsan_disable(); }
  ~ScopedLeakCheckPause() { __lsan_enable(); }
#else
  ScopedLeakCheckPause() = default;
#endif
  ScopedLeakCheckPause(const ScopedLeakCheckPause&) = delete;
  ScopedLeakCheckPause& operator=(const ScopedLeakCheckPause&) = delete;
};

}  // namespace hauler::test
