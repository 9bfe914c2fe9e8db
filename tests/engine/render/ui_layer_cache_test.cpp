/*
 * Checks the arithmetic behind partial UI redraws: quads become whole-pixel rectangles cut to the
 * screen, and marked areas become a short list of rectangles made of grid cells. Right and bottom
 * edges are exclusive.
 */
#include "engine/render/ui_layer_cache.h"

#include <gtest/gtest.h>

namespace hauler::test {
namespace {

TEST(UiLayerCacheTest, PixelBoundsCoverEveryTouchedPixelWithinTheScreen) {
  const PixelRect screen{0, 0, 100, 50};
  const Vec2 inside[4] = {{10.5f, 20.2f}, {10.5f, 5.0f}, {30.0f, 5.0f}, {30.0f, 20.2f}};
  // Low edges round down and high edges up: 10.5 gives 10 and 20.2 gives 21, while 30.0 stays 30.
  EXPECT_EQ(pixelBounds(inside, screen), (PixelRect{10, 5, 30, 21}));
  const Vec2 partly[4] = {{-5, 60}, {-5, 40}, {20, 40}, {20, 60}};
  EXPECT_EQ(pixelBounds(partly, screen), (PixelRect{0, 40, 20, 50}));
  const Vec2 outside[4] = {{200, 10}, {200, 0}, {1e9f, 0}, {1e9f, 10}};
  EXPECT_TRUE(pixelBounds(outside, screen).empty());

  PixelRect u;
  u.unite({});
  EXPECT_TRUE(u.empty());
  u.unite({5, 5, 10, 10});
  u.unite({20, 0, 25, 6});
  EXPECT_EQ(u, (PixelRect{5, 0, 25, 10}));
}

TEST(UiLayerCacheTest, MarkedCellsBecomeFewRectanglesThatCoverThem) {
  constexpr int c = CellCover::kCell;
  CellCover cover;
  cover.reset(3 * c + 4, 2 * c + 6);                         // 4 x 3 cells, the last column and row cut short
  cover.mark({0, 0, c + c / 4, c + c / 4});                  // cells (0,0) (1,0) (0,1) (1,1)
  cover.mark({3 * c + 1, 2 * c + 1, 3 * c + 3, 2 * c + 6});  // the bottom-right cell only
  std::vector<PixelRect> rects;
  cover.rects(rects);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0], (PixelRect{0, 0, 2 * c, 2 * c}));  // two rows of the same run joined
  EXPECT_EQ(rects[1], (PixelRect{3 * c, 2 * c, 3 * c + 4, 2 * c + 6}));

  cover.reset(3 * c + 4, 2 * c + 6);
  // The vector still holds the two rectangles from before, so this passes only if rects empties
  // its output and reset dropped the marks.
  cover.rects(rects);
  EXPECT_TRUE(rects.empty());
}

}  // namespace
}  // namespace hauler::test
