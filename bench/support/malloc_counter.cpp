/*
 * Takes over the C allocation functions of the process, adds one to a shared atomic counter for
 * each request and passes the work on to glibc. When the address sanitizer is detected the
 * replacements are not compiled in, and the count stays at zero; mallocCounted() tells the two
 * cases apart.
 */
#include "bench/support/malloc_counter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// Compilers announce the sanitizer in different ways, by a macro or through __has_feature, so both
// are asked before counting is switched on.
#define HAULER_COUNT_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HAULER_COUNT_MALLOC 0
#endif
#endif
#ifndef HAULER_COUNT_MALLOC
#define HAULER_COUNT_MALLOC 1
#endif

namespace {
// Driver threads allocate too, so the count is atomic.
std::atomic<long> g_mallocs{0};
}  // namespace

bool hauler::bench::mallocCounted() { return HAULER_COUNT_MALLOC != 0; }
// Relaxed order is enough: the number stands alone and no other data is published through it.
long hauler::bench::mallocCount() { return g_mallocs.load(std::memory_order_relaxed); }

#if HAULER_COUNT_MALLOC
// glibc's own allocator under its internal names; the definitions below take the public ones
// for the whole process, shared libraries included.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t n) {
  g_mallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t n) {
  g_mallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, n);
}
// Every call counts as one, even if the block is resized in place.
void* realloc(void* p, std::size_t n) {
  g_mallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(std::size_t align, std::size_t n) {
  g_mallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_memalign(align, n);
}
void* aligned_alloc(std::size_t align, std::size_t n) { return memalign(align, n); }
int posix_memalign(void** out, std::size_t align, std::size_t n) {
  // memalign does the counting, so adding to the counter here as well would count the block twice.
  void* p = memalign(align, n);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}
#endif
