/*
 * Checks what the UI hands its painter for small element trees: the order, corners, colours and
 * textures of quads, and how often text pictures are rendered and uploaded. Each test builds
 * elements, runs frames so that the UI paints into a recording painter, then reads the records.
 * Quads and the upload count pile up over all frames of a test, so the checks count from its
 * start. Expected positions rest on the fixture's 1280 by 720 screen, with y growing downwards.
 */
#include <gmock/gmock.h>

#include <string>

#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace hauler::test {
namespace {

/// Records quads instead of drawing them.
struct RecordingPainter : UiPainter {
  struct Quad {
    Vec2 corners[4];
    UiTextureId texture;
    Color color;
  };
  // Ids start at 1, so 0 is never handed out. The bytes are copied so that a test can compare them
  // after the call.
  UiTextureId uploadTexture(const std::uint8_t* rgba, int w, int h) override {
    ++uploads;
    // Four bytes a pixel: a 2 by 2 picture gives 16. Widening before the multiplication keeps it
    // out of int range trouble.
    uploaded.assign(rgba, rgba + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    live.push_back(++lastId);
    return lastId;
  }
  // Erases by value, so `live` holds just the textures uploaded and not yet released; an unknown
  // id changes nothing.
  void releaseTexture(UiTextureId id) override { std::erase(live, id); }
  void drawQuad(const Vec2 c[4], UiTextureId t, Vec4, Color color) override {
    quads.push_back({{c[0], c[1], c[2], c[3]}, t, color});
  }
  std::vector<Quad> quads;
  std::vector<UiTextureId> live;
  UiTextureId lastId = 0;
  int uploads = 0;
  std::vector<std::uint8_t> uploaded;  // the last picture's pixels
};

// The painter is a member here and the UI belongs to the base, so the painter dies first. The
// destructor body detaches it while it still exists, or the UI would keep a dangling pointer.
class PaintTest : public UiFixture {
 protected:
  PaintTest() { ui->setPainter(&painter); }
  ~PaintTest() override { ui->setPainter(nullptr); }
  RecordingPainter painter;
};

TEST_F(PaintTest, LaterSiblingsAndChildrenDrawOnTopAndSortingOrderOrdersCanvases) {
  GameObject& panel = element("Panel", nullptr, {0.5f, 0.5f}, {400, 300});
  panel.addComponent<Image>().setColor({1, 0, 0, 1});
  element("Inner", &panel, {0.5f, 0.5f}, {100, 100}).addComponent<Image>().setColor({0, 1, 0, 1});
  element("Sibling", nullptr, {0.5f, 0.5f}, {50, 50}).addComponent<Image>().setColor({0, 0, 1, 1});
  GameObject& overlay = engine->createObject("Overlay");
  overlay.addComponent<Canvas>().sortingOrder = 5;
  element("Top", &overlay, {0.5f, 0.5f}, {10, 10}).addComponent<Image>().setColor({1, 1, 0, 1});
  canvas->sortingOrder = 0;
  // The overlay canvas comes first in the tree but draws last.
  frames(1);
  ASSERT_EQ(painter.quads.size(), 4u);
  EXPECT_EQ(painter.quads[0].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(painter.quads[1].color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(painter.quads[2].color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(painter.quads[3].color, (Color{1, 1, 0, 1}));
  // The 400 by 300 panel is centred on (640, 360), so its left edge is 640 - 200 = 440 and its
  // bottom edge 360 + 150 = 510.
  EXPECT_EQ(painter.quads[0].corners[0], Vec2(440, 510));  // bottom-left of the panel
}

// The sprite's radius of 20 must come out as 20 pixel corners however large the panel is. Here the
// left edge is 640 - 200 = 440 and the bottom 360 + 100 = 460, so the first slice runs from (440,
// 460) to its opposite corner (460, 440). Nine slices share one texture, hence the single upload.
TEST_F(PaintTest, SlicedPanelDrawsNineQuadsAndKeepsItsCorners) {
  GameObject& panel = element("Panel", nullptr, {0.5f, 0.5f}, {400, 200});
  auto& img = panel.addComponent<Image>();
  img.setSprite(makeRoundedRectSprite(20));
  img.type = ImageType::Sliced;
  frames(1);
  ASSERT_EQ(painter.quads.size(), 9u);
  const auto& corner = painter.quads[0];  // bottom-left slice
  EXPECT_EQ(corner.corners[0], Vec2(440, 460));
  EXPECT_EQ(corner.corners[2], Vec2(460, 440));
  EXPECT_EQ(painter.uploads, 1);
}

TEST_F(PaintTest, TextRendersOnceUntilItsTextChangesAndColourIsFree) {
  GameObject& label = element("Label", nullptr, {0.5f, 0.5f}, {600, 100});
  auto& text = label.addComponent<Text>();
  text.setText("Level 3");
  text.outlineWidth = 2;
  frames(3);
  EXPECT_EQ(text.raster().changeCount(), 1);
  // Three frames of quads have piled up here, so only an even total is checked, not a fixed
  // number.
  ASSERT_EQ(painter.quads.size() % 2, 0u) << "outline and fill each frame";
  text.setColor(Color::red());
  frames(1);
  EXPECT_EQ(text.raster().changeCount(), 1);
  EXPECT_EQ(painter.quads.back().color, Color::red());
  text.setText("Level 4");
  frames(1);
  EXPECT_EQ(text.raster().changeCount(), 2);
  // One render for each of the two strings; the colour is applied through the quad, so the red
  // frame adds none.
  EXPECT_EQ(ui->textCache().renderCount(), 2);
}

TEST_F(PaintTest, TextsAreRenderedOncePerStringAndSizeAndSharedBetweenLabels) {
  auto& a = element("A", nullptr, {0.5f, 0.5f}, {600, 100}).addComponent<Text>();
  auto& b = element("B", nullptr, {0.5f, 0.2f}, {600, 100}).addComponent<Text>();
  a.setText("0:10");
  b.setText("0:10");
  frames(1);
  EXPECT_EQ(ui->textCache().renderCount(), 1) << "one picture for both labels";
  EXPECT_EQ(painter.uploads, 1);
  EXPECT_EQ(painter.quads.back().texture, painter.quads.front().texture);

  // A countdown flipping back to values it has shown renders and uploads nothing.
  a.setText("0:09");
  frames(1);
  a.setText("0:10");
  frames(1);
  a.setText("0:09");
  frames(1);
  // The renders are "0:10" and "0:09". Label b shows "0:10" throughout, while "0:09" goes unshown
  // for one frame and must still be in the cache when it returns.
  EXPECT_EQ(ui->textCache().renderCount(), 2);
  EXPECT_EQ(painter.uploads, 2);

  // Another size is another picture.
  b.fontSize = 40;
  frames(1);
  EXPECT_EQ(ui->textCache().renderCount(), 3);
}

TEST_F(PaintTest, IdleTextsBeyondTheBudgetAreReleased) {
  auto& label = element("Label", nullptr, {0.5f, 0.5f}, {1200, 600}).addComponent<Text>();
  label.fontSize = 200;
  label.shrinkToFit = false;
  // Each picture is far larger than a hundredth of the budget, so the cache cannot keep them all.
  for (int i = 0; i < 100; ++i) {
    label.setText("Wide text number " + std::to_string(i));
    frames(1);
  }
  EXPECT_LT(ui->textCache().size(), 100u);
  // Cache size is checked before this frame and textures after it, which gives the UI one more
  // frame to release the textures of dropped pictures.
  frames(1);
  EXPECT_LT(painter.live.size(), 100u) << "GPU copies of released pictures go too";
  EXPECT_NE(label.raster().fill(), nullptr) << "the text on screen is kept";
}

TEST_F(PaintTest, WhitePicturesKeepTheirAlphaAloneAndUploadAsTheyWere) {
  // Text and the built-in shapes are white, tinted when drawn: one byte a pixel holds them.
  const std::vector<std::uint8_t> white = {255, 255, 255, 0, 255, 255, 255, 90, 255, 255, 255, 255, 255, 255, 255, 7};
  std::vector<std::uint8_t> coloured = white;
  // Red of the third pixel becomes 254. One pixel that is not pure white is enough to make the
  // whole picture keep its 16 RGBA bytes instead of 4 alpha bytes.
  coloured[8] = 254;
  UiTextureCache cache;
  cache.setPainter(&painter);
  for (const auto& pixels : {white, coloured}) {
    const auto t = makeTexture(2, 2, pixels, "picture");
    const bool compact = pixels == white;
    EXPECT_EQ(t->alpha.size(), compact ? 4u : 0u);
    EXPECT_EQ(t->rgba.empty(), compact);
    EXPECT_EQ(t->rgbaBytes(), 16u);
    // Pixel (1, 0) is the second of the top row, with alpha 90. Both storage forms must answer
    // alike, and both must upload the original RGBA bytes.
    EXPECT_FLOAT_EQ(t->alphaAt(1, 0), 90 / 255.0f);
    cache.idFor(t);
    EXPECT_EQ(painter.uploaded, pixels);
  }
  cache.setPainter(nullptr);

  auto& label = element("Label", nullptr, {0.5f, 0.5f}, {400, 100}).addComponent<Text>();
  label.setText("Speed");
  frames(1);
  ASSERT_NE(label.raster().fill(), nullptr);
  EXPECT_TRUE(label.raster().fill()->rgba.empty());
  EXPECT_FALSE(label.raster().fill()->alpha.empty());
}

TEST_F(PaintTest, IconsComeFromTheIconFont) {
  GameObject& o = element("Lock", nullptr, {0.5f, 0.5f}, {64, 64});
  auto& icon = o.addComponent<Icon>();
  icon.setIcon("lock");
  EXPECT_EQ(icon.text(), "\xEF\x80\xA3");  // U+F023
  frames(1);
  // An icon is drawn as text, and without an outline it takes a single quad.
  EXPECT_EQ(painter.quads.size(), 1u);
  // An unknown name clears the text rather than leaving the lock on show.
  icon.setIcon("no-such-icon");
  EXPECT_EQ(icon.text(), "");
}

}  // namespace
}  // namespace hauler::test
