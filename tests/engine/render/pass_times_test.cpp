/*
 * Checks that timings added for one render pass do not end up under another, and that pass names
 * are distinct.
 */
#include "engine/render/pass_times.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace hauler {
namespace {

TEST(PassTimesTest, EachPassKeepsItsOwnTimesUnderItsOwnName) {
  PassTimes times;
  std::set<std::string> names;
  for (std::size_t i = 0; i < static_cast<std::size_t>(RenderPass::Count); ++i) {
    const auto pass = static_cast<RenderPass>(i);
    EXPECT_TRUE(names.insert(renderPassName(pass)).second) << renderPassName(pass);
    // Pass i gets i + 1 samples of i + 1 milliseconds, so both the count and the median tell it
    // apart: pass 2 has three samples of 3 ms.
    for (int k = 0; k <= static_cast<int>(i); ++k) times.add(pass, 0.001 * static_cast<double>(i + 1));
  }
  EXPECT_EQ(names.count("?"), 0u);
  for (std::size_t i = 0; i < static_cast<std::size_t>(RenderPass::Count); ++i) {
    const FrameStats& s = times.of(static_cast<RenderPass>(i));
    EXPECT_EQ(s.count(), i + 1);
    EXPECT_DOUBLE_EQ(s.median(), 0.001 * static_cast<double>(i + 1));
  }
}

}  // namespace
}  // namespace hauler
