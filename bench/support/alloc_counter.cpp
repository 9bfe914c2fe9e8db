/*
 * Replaces the global operator new and delete for the whole program so that heap use can be
 * measured. Both array forms of new forward to the single-object forms, which bump one shared
 * counter and take memory from the C heap, and the deletes hand it back with free. The counter
 * only rises, so a caller reads it before and after a stretch of work and subtracts.
 */
#include "bench/support/alloc_counter.h"

#include <cstdlib>
#include <new>

namespace {
long g_allocations = 0;  // single-threaded benchmarks only; read through allocationCount()
}

long hauler::bench::allocationCount() { return g_allocations; }
void hauler::bench::countAllocation() { ++g_allocations; }

void* operator new(std::size_t n) {
  ++g_allocations;
  // malloc(0) may return null, which would look like a failure here, so a request for zero bytes
  // asks for one.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  ++g_allocations;
  const std::size_t align = static_cast<std::size_t>(a);
  // aligned_alloc wants a size that is a multiple of the alignment, so n is rounded up: 100 bytes
  // at alignment 64 become (100 + 63) / 64 * 64 = 128.
  if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
