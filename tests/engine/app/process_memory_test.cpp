#include "engine/app/process_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace hauler {
namespace {

#ifdef __linux__
TEST(ProcessMemoryTest, PeakFollowsMemoryTouched) {
  const ProcessMemory before = readProcessMemory();
  ASSERT_GT(before.currentBytes, 0u);
  EXPECT_GE(before.peakBytes, before.currentBytes);
  // Pages count once written; the peak keeps them after they are given back.
  constexpr std::size_t kBytes = 64u << 20;
  {
    auto block = std::make_unique<char[]>(kBytes);
    std::memset(block.get(), 1, kBytes);
    EXPECT_GE(readProcessMemory().currentBytes, before.currentBytes + kBytes / 2);
  }
  EXPECT_GE(readProcessMemory().peakBytes, before.currentBytes + kBytes / 2);
}
#endif

}  // namespace
}  // namespace hauler
