#pragma once
// Recycling allocator for the physics library's own memory. Every new overlap between bodies
// makes the library allocate small arrays that it frees again when the overlap ends; with this
// allocator installed those blocks go back on size-classed free lists and are handed out again,
// so a running level stops touching the heap once the lists have grown to their working size.
//
// The allocator is installed while at least one `PhysicsAllocator::Use` lives (every
// PhysicsWorld holds one) and stays installed until the last block it handed out is freed, so
// a library object that outlives its world still goes back to the allocator that made it. Then
// the library's default allocator is put back and all pooled memory is released.
//
// Single-threaded, like the rest of physics.
#include <cstddef>

namespace hauler {

class PhysicsAllocator {
 public:
  /// Keeps the allocator installed for as long as it lives.
  class Use {
   public:
    Use();
    ~Use();
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
  };

  /// Blocks up to this size are pooled; larger ones go straight to the heap.
  static constexpr std::size_t kLargestPooled = 4096;
  /// Every block is aligned to this (the most the library asks for).
  static constexpr std::size_t kAlignment = 16;

  /// Heap allocations the allocator has made since the program started (pool chunks and
  /// large blocks). Benchmarks read it to count the library's real heap traffic.
  static long heapAllocations();
  /// Whether the allocator is installed right now.
  static bool installed();
  /// Blocks handed out and not yet freed.
  static long liveBlocks();

  /// The allocator's entry points, as the library calls them (exposed for tests). `allocate`
  /// needs the allocator installed; `deallocate` also takes blocks made before it was.
  static void* allocate(std::size_t size, int alignment);
  static void deallocate(void* p);
};

}  // namespace hauler
