#include "engine/physics/physics_allocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// Free blocks sit poisoned on their lists, so the sanitizer still reports use after free.
#define HAULER_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define HAULER_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define HAULER_POISON(p, n) ((void)(p), (void)(n))
#define HAULER_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace hauler {

namespace {

// Every block starts with a 16-byte header; its last word, right before the block, says how the
// block was made. The library's default allocator keeps the address of the underlying malloc
// block in that same word, and malloc addresses are even, so an odd word marks our blocks and
// lets deallocate() hand anything else back to the default allocator.
constexpr std::size_t kHeader = 16;
constexpr std::uintptr_t kTagMagic = 0x5eed0000;
constexpr std::uintptr_t kLargeClass = 0xff;
constexpr std::size_t kClassCount = 9;  // 16, 32, ..., 4096 bytes
constexpr std::size_t kChunkBytes = 64 * 1024;

static_assert(std::size_t{16} << (kClassCount - 1) == PhysicsAllocator::kLargestPooled);

std::uintptr_t tagFor(std::uintptr_t sizeClass) { return kTagMagic | (sizeClass << 1) | 1; }
bool isOurTag(std::uintptr_t word) { return (word & 1) && (word & ~std::uintptr_t{0x1ff}) == kTagMagic; }
std::uintptr_t classOfTag(std::uintptr_t word) { return (word >> 1) & 0xff; }

std::uintptr_t& headerWord(void* block) { return *(static_cast<std::uintptr_t*>(block) - 1); }

std::size_t sizeClassFor(std::size_t size) {
  const std::size_t rounded = std::bit_ceil(size < 16 ? std::size_t{16} : size);
  return static_cast<std::size_t>(std::countr_zero(rounded)) - 4;
}

long heapAllocationCount = 0;

struct FreeBlock {
  FreeBlock* next;
};

/// Size-classed free lists carved from big chunks. Chunks are only released with the pool.
class Pool {
 public:
  Pool() { chunks_.reserve(64); }
  ~Pool() {
    for (void* c : chunks_) {
      HAULER_UNPOISON(c, kChunkBytes);
      std::free(c);
    }
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  void* allocate(std::size_t size) {
    const std::size_t cls = sizeClassFor(size);
    void* block = nullptr;
    if (FreeBlock* f = free_[cls]) {
      HAULER_UNPOISON(f, std::size_t{16} << cls);
      free_[cls] = f->next;
      block = f;
    } else {
      block = carve(kHeader + (std::size_t{16} << cls));
      if (!block) return nullptr;
      headerWord(block) = tagFor(cls);
    }
    ++live_;
    return block;
  }

  void release(void* block, std::size_t cls) {
    auto* f = static_cast<FreeBlock*>(block);
    f->next = free_[cls];
    free_[cls] = f;
    HAULER_POISON(f, std::size_t{16} << cls);
    --live_;
  }

  // A large block's header keeps, in the word before the tag, how far the heap block starts
  // before it (more than the header when a stronger alignment was asked for).
  void* allocateLarge(std::size_t size, std::size_t alignment) {
    const std::size_t lead = alignment > kHeader ? alignment : kHeader;
    void* raw = std::aligned_alloc(lead, roundUp(lead + size, lead));
    if (!raw) return nullptr;
    ++heapAllocationCount;
    void* block = static_cast<char*>(raw) + lead;
    *(static_cast<std::uintptr_t*>(block) - 2) = lead;
    headerWord(block) = tagFor(kLargeClass);
    ++live_;
    return block;
  }

  void releaseLarge(void* block) {
    const std::uintptr_t lead = *(static_cast<std::uintptr_t*>(block) - 2);
    std::free(static_cast<char*>(block) - lead);
    --live_;
  }

  long live() const { return live_; }

 private:
  static std::size_t roundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

  // Returns the user address of a fresh block of `stride` bytes (header included).
  void* carve(std::size_t stride) {
    if (chunkLeft_ < stride) {
      void* chunk = std::aligned_alloc(kHeader, kChunkBytes);
      if (!chunk) return nullptr;
      ++heapAllocationCount;
      chunks_.push_back(chunk);
      chunkNext_ = static_cast<char*>(chunk);
      chunkLeft_ = kChunkBytes;
    }
    char* start = chunkNext_;
    chunkNext_ += stride;
    chunkLeft_ -= stride;
    return start + kHeader;
  }

  std::array<FreeBlock*, kClassCount> free_{};
  std::vector<void*> chunks_;
  char* chunkNext_ = nullptr;
  std::size_t chunkLeft_ = 0;
  long live_ = 0;
};

// The library's allocator hook is a plain function pointer without a context argument, so the
// pool it reaches has to be process-wide. Only this file touches it.
struct AllocatorState {
  std::unique_ptr<Pool> pool;
  int users = 0;
};

AllocatorState& state() {
  static AllocatorState s;
  return s;
}

void* hookAllocate(std::size_t size, int alignment) { return PhysicsAllocator::allocate(size, alignment); }
void hookFree(void* p) { PhysicsAllocator::deallocate(p); }

void install() {
  state().pool = std::make_unique<Pool>();
  btAlignedAllocSetCustomAligned(hookAllocate, hookFree);
}

// Puts the default allocator back once nobody uses the pool and no pooled block is out.
void uninstallIfUnused() {
  AllocatorState& s = state();
  if (s.users > 0 || !s.pool || s.pool->live() > 0) return;
  btAlignedAllocSetCustomAligned(nullptr, nullptr);
  s.pool.reset();
}

}  // namespace

PhysicsAllocator::Use::Use() {
  if (state().users++ == 0 && !state().pool) install();
}

PhysicsAllocator::Use::~Use() {
  --state().users;
  uninstallIfUnused();
}

long PhysicsAllocator::heapAllocations() { return heapAllocationCount; }
bool PhysicsAllocator::installed() { return state().pool != nullptr; }
long PhysicsAllocator::liveBlocks() { return state().pool ? state().pool->live() : 0; }

void* PhysicsAllocator::allocate(std::size_t size, int alignment) {
  Pool& pool = *state().pool;
  const auto align = static_cast<std::size_t>(alignment > 0 ? alignment : 1);
  if (size > kLargestPooled || align > kAlignment) return pool.allocateLarge(size, std::bit_ceil(align));
  return pool.allocate(size);
}

void PhysicsAllocator::deallocate(void* p) {
  if (!p) return;
  const std::uintptr_t word = headerWord(p);
  if (!isOurTag(word)) {
    // Made by the default allocator before ours was installed: let it free its own block.
    btAlignedAllocSetCustomAligned(nullptr, nullptr);
    btAlignedFree(p);
    if (installed()) btAlignedAllocSetCustomAligned(hookAllocate, hookFree);
    return;
  }
  Pool& pool = *state().pool;
  const std::uintptr_t cls = classOfTag(word);
  if (cls == kLargeClass)
    pool.releaseLarge(p);
  else
    pool.release(p, cls);
  if (state().users == 0) uninstallIfUnused();
}

}  // namespace hauler
