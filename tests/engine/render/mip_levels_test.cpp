/*
 * Checks halveRgba, which makes the next smaller level of an RGBA image, each side halved and
 * rounded down but never below one pixel. One test compares single steps with values worked out by
 * hand; the other feeds each result back in until one pixel is left.
 */
#include "engine/render/mip_levels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace hauler::test {
namespace {

// Grey images (every channel alike), one value a pixel, row by row.
std::vector<std::uint8_t> grey(const std::vector<int>& values) {
  std::vector<std::uint8_t> rgba;
  for (int v : values)
    for (int k = 0; k < 4; ++k) rgba.push_back(static_cast<std::uint8_t>(v));
  return rgba;
}

TEST(MipLevelsTest, EachPixelIsTheImageFilteredAtItsCentre) {
  struct Case {
    const char* label;
    int width, height;
    std::vector<int> in, out;
  };
  // In the 5x2 case the first output centre falls at 2.5 * 0.5 = 1.25, between the pixel centres
  // 0.5 and 1.5, so the weights are 0.25 and 0.75: 0.25 * 0 + 0.75 * 100 = 75.
  const Case cases[] = {
      {"2x2: the mean, rounded", 2, 2, {0, 0, 1, 1}, {1}},
      {"4x2: two means", 4, 2, {0, 100, 200, 200, 100, 0, 255, 255}, {50, 228}},
      {"4x1: a row halves along its length", 4, 1, {10, 20, 30, 50}, {15, 40}},
      {"1x2: a column halves along its height", 1, 2, {0, 255}, {128}},
      {"1x1 stays", 1, 1, {77}, {77}},
      {"3x1: the middle pixel, on which the centre falls", 3, 1, {0, 90, 255}, {90}},
      {"5x2: centres between pixels weigh both", 5, 2, {0, 100, 0, 100, 0, 0, 100, 0, 100, 0}, {75, 75}},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> out;
    halveRgba(grey(c.in).data(), c.width, c.height, out);
    EXPECT_EQ(out, grey(c.out)) << c.label;
  }
}

TEST(MipLevelsTest, AChainEndsInOnePixelOfTheImagesColour) {
  // A 16x4 image of one colour keeps it down to its last level, alpha included.
  std::vector<std::uint8_t> level;
  for (int i = 0; i < 16 * 4; ++i) level.insert(level.end(), {200, 40, 7, 128});
  int w = 16, h = 4;
  std::vector<std::uint8_t> next;
  while (w > 1 || h > 1) {
    halveRgba(level.data(), w, h, next);
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
    // The sizes go 8x2, 4x1, 2x1, 1x1. After the swap, next still holds the older, larger level,
    // so this also checks that the output is replaced and not appended to.
    ASSERT_EQ(next.size(), static_cast<std::size_t>(w * h * 4));
    level.swap(next);
  }
  EXPECT_EQ(level, (std::vector<std::uint8_t>{200, 40, 7, 128}));
}

}  // namespace
}  // namespace hauler::test
