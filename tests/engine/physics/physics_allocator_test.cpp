#include "engine/physics/physics_allocator.h"

#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"

namespace hauler {
namespace {

bool aligned16(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % 16 == 0; }

TEST(PhysicsAllocatorTest, FreedBlocksAreHandedOutAgainWithoutTouchingTheHeap) {
  PhysicsAllocator::Use use;
  void* a = PhysicsAllocator::allocate(40, 16);
  void* b = PhysicsAllocator::allocate(200, 16);
  PhysicsAllocator::deallocate(a);
  PhysicsAllocator::deallocate(b);
  const long heap = PhysicsAllocator::heapAllocations();
  // Any size of the same class gets the freed block back.
  EXPECT_EQ(PhysicsAllocator::allocate(33, 16), a);
  EXPECT_EQ(PhysicsAllocator::allocate(256, 16), b);
  PhysicsAllocator::deallocate(a);
  PhysicsAllocator::deallocate(b);
  // Churn of a few small sizes, as overlaps starting and ending make it.
  for (int round = 0; round < 1000; ++round) {
    void* blocks[4] = {PhysicsAllocator::allocate(24, 16), PhysicsAllocator::allocate(64, 16),
                       PhysicsAllocator::allocate(40, 16), PhysicsAllocator::allocate(200, 16)};
    for (void* p : blocks) PhysicsAllocator::deallocate(p);
  }
  EXPECT_EQ(PhysicsAllocator::heapAllocations(), heap);
  EXPECT_EQ(PhysicsAllocator::liveBlocks(), 0);
}

TEST(PhysicsAllocatorTest, BlocksOfEverySizeAreAlignedAndDistinct) {
  PhysicsAllocator::Use use;
  std::vector<void*> blocks;
  const std::size_t sizes[] = {0, 1, 15, 16, 17, 100, 1000, 4095, 4096, 4097, 70000};
  for (int round = 0; round < 3; ++round)
    for (std::size_t size : sizes) {
      void* p = PhysicsAllocator::allocate(size, 16);
      ASSERT_NE(p, nullptr) << size;
      EXPECT_TRUE(aligned16(p)) << size;
      std::memset(p, 0xab, size);  // the whole block is usable (ASan checks large ones)
      blocks.push_back(p);
    }
  // Blocks of the same class must not overlap: each keeps its own fill.
  for (std::size_t i = 0; i < blocks.size(); ++i) std::memset(blocks[i], static_cast<int>(i), 1);
  for (std::size_t i = 0; i < blocks.size(); ++i)
    EXPECT_EQ(*static_cast<unsigned char*>(blocks[i]), static_cast<unsigned char>(i)) << i;
  EXPECT_EQ(PhysicsAllocator::liveBlocks(), static_cast<long>(blocks.size()));
  for (void* p : blocks) PhysicsAllocator::deallocate(p);
  EXPECT_EQ(PhysicsAllocator::liveBlocks(), 0);
}

TEST(PhysicsAllocatorTest, LargeBlocksAndStrongAlignmentGoStraightToTheHeap) {
  PhysicsAllocator::Use use;
  for (int round = 0; round < 3; ++round) {
    const long heap = PhysicsAllocator::heapAllocations();
    void* big = PhysicsAllocator::allocate(PhysicsAllocator::kLargestPooled + 1, 16);
    void* wide = PhysicsAllocator::allocate(32, 64);
    EXPECT_EQ(PhysicsAllocator::heapAllocations(), heap + 2);
    EXPECT_TRUE(aligned16(big));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide) % 64, 0u);
    std::memset(wide, 0, 32);
    PhysicsAllocator::deallocate(big);
    PhysicsAllocator::deallocate(wide);
  }
  EXPECT_EQ(PhysicsAllocator::liveBlocks(), 0);
}

TEST(PhysicsAllocatorTest, BulletUsesThePoolOnlyWhileInstalled) {
  ASSERT_FALSE(PhysicsAllocator::installed());
  // Made by Bullet's default allocator, freed while the pool is in place.
  void* before = btAlignedAlloc(48, 16);
  std::optional<PhysicsAllocator::Use> use(std::in_place);
  ASSERT_TRUE(PhysicsAllocator::installed());
  void* pooled = btAlignedAlloc(48, 16);
  EXPECT_EQ(PhysicsAllocator::liveBlocks(), 1);
  btAlignedFree(before);
  EXPECT_EQ(PhysicsAllocator::liveBlocks(), 1);
  btAlignedFree(pooled);
  EXPECT_EQ(PhysicsAllocator::liveBlocks(), 0);
  use.reset();
  EXPECT_FALSE(PhysicsAllocator::installed());
  // The default allocator is back: its blocks are not counted and free cleanly.
  void* after = btAlignedAlloc(48, 16);
  EXPECT_EQ(PhysicsAllocator::liveBlocks(), 0);
  btAlignedFree(after);
}

TEST(PhysicsAllocatorTest, StaysInstalledUntilTheLastUserAndTheLastBlockAreGone) {
  std::optional<PhysicsAllocator::Use> outer(std::in_place);
  std::optional<PhysicsAllocator::Use> inner(std::in_place);
  void* kept = btAlignedAlloc(100, 16);
  inner.reset();
  EXPECT_TRUE(PhysicsAllocator::installed());
  outer.reset();
  // A Bullet object that outlives every world still goes back to the pool that made it.
  EXPECT_TRUE(PhysicsAllocator::installed());
  btAlignedFree(kept);
  EXPECT_FALSE(PhysicsAllocator::installed());
}

TEST(PhysicsAllocatorTest, NestedWorldsInstallOnceAndRestoreAfterTheLast) {
  ASSERT_FALSE(PhysicsAllocator::installed());
  auto first = std::make_unique<Engine>();
  first->addSubsystem<PhysicsWorld>(*first);
  EXPECT_TRUE(PhysicsAllocator::installed());
  {
    Engine second;
    second.addSubsystem<PhysicsWorld>(second);
    EXPECT_TRUE(PhysicsAllocator::installed());
  }
  EXPECT_TRUE(PhysicsAllocator::installed());
  first.reset();
  EXPECT_FALSE(PhysicsAllocator::installed());
  EXPECT_EQ(PhysicsAllocator::liveBlocks(), 0);
}

}  // namespace
}  // namespace hauler
