/*
 * Checks the arithmetic that turns anchors, pivots, sizes and offsets into screen corners. The
 * first tests cover the canvas scale for different screen shapes against a 1280x720 reference. The
 * others place elements and compare their corners in pixels, with y growing downwards. Corners
 * come back as bottom-left, top-left and top-right, in that order, before the last one.
 */
#include <gmock/gmock.h>

#include "tests/engine/ui/ui_fixture.h"

namespace hauler::test {
namespace {

using LayoutTest = UiFixture;

void expectNear(Vec2 a, Vec2 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 0.01f) << what;
  EXPECT_NEAR(a.y, b.y, 0.01f) << what;
}

TEST_F(LayoutTest, CanvasScaleMatchesWidthHeightOrBoth) {
  struct Case {
    Vec2 screen;
    float match;
    float scale;
  };
  // Match 0 follows the width and 1 the height. At 0.5 the two ratios combine as a geometric mean:
  // 2560x720 has ratios 2 and 1, giving the square root of 2, not 1.5.
  const Case cases[] = {
      {{1280, 720}, 0.5f, 1}, {{2560, 1440}, 0.5f, 2},       {{2560, 720}, 0, 2},
      {{2560, 720}, 1, 1},    {{2560, 720}, 0.5f, 1.41421f}, {{640, 720}, 0.5f, 0.70711f},
  };
  for (const Case& c : cases) {
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->scaleFor(c.screen), c.scale, 1e-4) << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

TEST_F(LayoutTest, AShrinkingCanvasKeepsTheWholeReferenceOnAnyScreenShape) {
  canvas->shrinkToFit = true;
  struct Case {
    Vec2 screen;
    Vec2 units;
  };
  // Wide screens gain width, narrow and tall ones height; the reference always fits.
  const Case cases[] = {
      {{1280, 720}, {1280, 720}}, {{2560, 1440}, {1280, 720}},     {{800, 600}, {1280, 960}},
      {{1024, 768}, {1280, 960}}, {{720, 1280}, {1280, 2275.56f}}, {{2560, 720}, {2560, 720}},
  };
  for (const Case& c : cases) expectNear(c.screen / canvas->scaleFor(c.screen), c.units, "canvas size");
}

TEST_F(LayoutTest, AnchoredCornersFollowTheScreenAtTwoSizes) {
  // Top-right badge 20 units in from the corner, and a bottom bar stretched with 20-unit margins.
  GameObject& badge = element("Badge", nullptr, {1, 1}, {200, 100}, {-20, -20});
  GameObject& bar = engine->createObject("Bar", canvasObject);
  auto& rt = bar.addComponent<RectTransform>();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 0};
  rt.pivot = {0.5f, 0};
  // With stretched anchors the width is added to the anchor span: 1280 - 40 = 1240, from 20 to
  // 1260.
  rt.sizeDelta = {-40, 80};
  rt.anchoredPosition = {0, 10};

  struct Case {
    int w, h;
    Vec2 badgeBottomLeft, badgeTopRight, barBottomLeft, barTopRight;
  };
  const float s = 1.41421356f;  // 2560x720 with the default half-and-half match
  const Case cases[] = {
      {1280, 720, {1060, 120}, {1260, 20}, {20, 710}, {1260, 630}},
      {2560,
       720,
       {2560 - 220 * s, 120 * s},
       {2560 - 20 * s, 20 * s},
       {20 * s, 720 - 10 * s},
       {2560 - 20 * s, 720 - 90 * s}},
  };
  for (const Case& c : cases) {
    // The corners are read right after the resize, with no frame in between, so they must already
    // reflect the new size.
    ui->setScreenSize(c.w, c.h);
    Vec2 corners[4];
    badge.getComponent<RectTransform>()->getWorldCorners(corners);
    expectNear(corners[0], c.badgeBottomLeft, "badge bottom-left");
    expectNear(corners[2], c.badgeTopRight, "badge top-right");
    expectNear(corners[1], {c.badgeBottomLeft.x, c.badgeTopRight.y}, "badge top-left");
    rt.getWorldCorners(corners);
    expectNear(corners[0], c.barBottomLeft, "bar bottom-left");
    expectNear(corners[2], c.barTopRight, "bar top-right");
  }
}

TEST_F(LayoutTest, ChildrenFollowTheirParentsTransformOffsetAndScale) {
  GameObject& panel = element("Panel", nullptr, {0.5f, 0.5f}, {400, 200});
  GameObject& child = element("Child", &panel, {1, 1}, {100, 50});
  child.getComponent<RectTransform>()->pivot = {0.5f, 0.5f};  // centred on the panel's top-right corner
  Vec2 c[4];
  child.getComponent<RectTransform>()->getWorldCorners(c);
  expectNear(c[2], {890, 235}, "unscaled top-right");

  // Shrinking the panel about its centre pulls the child in; shifting it moves both.
  panel.transform().setLocalScale({0.5f, 0.5f, 1});
  panel.transform().setLocalPosition({100, 0, 0});
  child.getComponent<RectTransform>()->getWorldCorners(c);
  expectNear(c[0], {815, 322.5f}, "scaled bottom-left");
  expectNear(c[2], {865, 297.5f}, "scaled top-right");
  EXPECT_TRUE(child.getComponent<RectTransform>()->containsScreenPoint({840, 310}));
  EXPECT_FALSE(child.getComponent<RectTransform>()->containsScreenPoint({890, 235}));
}

}  // namespace
}  // namespace hauler::test
