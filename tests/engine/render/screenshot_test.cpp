#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/sky_material.h"
#include "engine/render/texture.h"
#include "tests/engine/render/demo_scene.h"
#include "tests/engine/render/window_fixture.h"
#include "tests/support/screenshot_path.h"

namespace hauler::test {

std::shared_ptr<Texture> WindowFixture::screenshot(const std::string& path) {
  EXPECT_TRUE(renderer->saveScreenshot(path));
  return Texture::load(path);
}

namespace {

std::string tempPng(const char* name) { return test::screenshotPath(name); }

float distance(Color a, Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

class ScreenshotTest : public WindowFixture {};

TEST_F(ScreenshotTest, DemoSceneShowsSkyAtTopAndUiQuad) {
  buildDemoScene(*engine);
  frames(2);
  const Vec2 corners[4] = {{20, 120}, {20, 20}, {220, 20}, {220, 120}};
  renderer->ui().drawQuad(corners, 0, {0, 0, 1, 1}, {0.1f, 0.6f, 0.95f, 1});
  auto shot = screenshot(tempPng("hauler_demo_highway.png"));
  ASSERT_EQ(shot->width(), platform->screenSize().x);

  const Color top = shot->pixel(shot->width() / 2, 2);
  const Color sky = renderer->sky()->topColor;
  // The top row looks up into the sky: blue dominates.
  EXPECT_GT(top.b, top.r + 0.1f);
  EXPECT_LT(distance(top, sky), 0.6f);
  const Color quad = shot->pixel(100, 60);
  EXPECT_LT(distance(quad, {0.1f, 0.6f, 0.95f, 1}), 0.05f);
  // The bottom of the picture is ground or road, not sky.
  const Color bottom = shot->pixel(shot->width() / 2, shot->height() - 3);
  EXPECT_GT(distance(bottom, top), 0.3f);
}

TEST_F(ScreenshotTest, EveryShaderBuiltAtOnceAndTheCompilerLetGoDrawTheSamePicture) {
  buildDemoScene(*engine);
  frames(2);
  auto before = screenshot(tempPng("hauler_warm_before.png"));
  renderer->warmUpAll();
  // The next frame lets the driver's code generator go again; the one after draws with it gone.
  frames(2);
  auto after = screenshot(tempPng("hauler_warm_after.png"));
  ASSERT_EQ(after->width(), before->width());
  EXPECT_TRUE(after->pixels() == before->pixels());
}

// A still frame keeps the shadow map it drew and shows the same picture with it; the frame
// after a caster moves draws the map again.
TEST_F(ScreenshotTest, AStillFrameKeepsTheShadowMapAndAMovedCasterDrawsItAgain) {
  const DemoScene scene = buildDemoScene(*engine);
  frames(1);
  ASSERT_GT(renderer->stats().shadowTriangles, 0);
  auto drawn = screenshot(tempPng("hauler_shadow_drawn.png"));
  frames(1);
  EXPECT_EQ(renderer->stats().shadowTriangles, 0) << "nothing moved, yet the map was drawn again";
  auto kept = screenshot(tempPng("hauler_shadow_kept.png"));
  EXPECT_TRUE(kept->pixels() == drawn->pixels());
  scene.truck->transform().setPosition(scene.truck->transform().position() + Vec3(0.5f, 0, 0));
  frames(1);
  EXPECT_GT(renderer->stats().shadowTriangles, 0) << "the truck moved, yet its old shadow was kept";
}

TEST_F(ScreenshotTest, UiTexturesAreExactAtTheirOwnSizeAndFilteredWhenStretched) {
  // Two texels, black and white. At its own size each pixel shows one texel as it is, also
  // placed between pixels; stretched, the pixels between the two texel centres blend.
  const std::uint8_t px[8] = {0, 0, 0, 255, 255, 255, 255, 255};
  UiRenderer& ui = renderer->ui();
  const TextureId tex = ui.uploadTexture(px, 2, 1);
  ui.drawRect(0, 0, 1280, 720, 0, {0.5f, 0.0f, 0.5f, 1});
  ui.drawRect(100, 100, 2, 1, tex, {1, 1, 1, 1});
  ui.drawRect(200, 100, 200, 1, tex, {1, 1, 1, 1});
  ui.drawRect(150.25f, 110, 2, 1, tex, {1, 1, 1, 1});
  auto shot = screenshot(tempPng("hauler_ui_sampling.png"));
  EXPECT_LT(distance(shot->pixel(100, 100), {0, 0, 0, 1}), 0.01f);
  EXPECT_LT(distance(shot->pixel(101, 100), {1, 1, 1, 1}), 0.01f);
  EXPECT_LT(distance(shot->pixel(150, 110), {0, 0, 0, 1}), 0.01f);
  EXPECT_LT(distance(shot->pixel(151, 110), {1, 1, 1, 1}), 0.01f);
  const Color middle = shot->pixel(300, 100);
  EXPECT_GT(middle.r, 0.3f);
  EXPECT_LT(middle.r, 0.7f);
  ui.releaseTexture(tex);
}

TEST_F(ScreenshotTest, WhitePicturesKeepTheirAlphaAndAnIdCanTurnColoured) {
  // White texels at full, half and no alpha, then the same id with coloured pixels.
  const std::uint8_t white[12] = {255, 255, 255, 255, 255, 255, 255, 128, 255, 255, 255, 0};
  const std::uint8_t coloured[12] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
  const Color purple{0.5f, 0.0f, 0.5f, 1};
  UiRenderer& ui = renderer->ui();
  const TextureId tex = ui.uploadTexture(white, 3, 1);
  ui.drawRect(0, 0, 1280, 720, 0, purple);
  ui.drawRect(100, 100, 3, 1, tex, {1, 1, 1, 1});
  auto shot = screenshot(tempPng("hauler_ui_white.png"));
  EXPECT_LT(distance(shot->pixel(100, 100), {1, 1, 1, 1}), 0.01f);
  EXPECT_LT(distance(shot->pixel(101, 100), {0.75f, 0.5f, 0.75f, 1}), 0.02f);
  EXPECT_LT(distance(shot->pixel(102, 100), purple), 0.01f);

  ui.updateTexture(tex, coloured, 3, 1);
  ui.drawRect(0, 0, 1280, 720, 0, purple);
  ui.drawRect(100, 100, 3, 1, tex, {1, 1, 1, 1});
  shot = screenshot(tempPng("hauler_ui_coloured.png"));
  EXPECT_LT(distance(shot->pixel(100, 100), {1, 0, 0, 1}), 0.01f);
  EXPECT_LT(distance(shot->pixel(101, 100), {0, 1, 0, 1}), 0.01f);
  EXPECT_LT(distance(shot->pixel(102, 100), {0, 0, 1, 1}), 0.01f);
  ui.releaseTexture(tex);
}

TEST_F(ScreenshotTest, UiLayerRedrawsOnlyWhatChangedAndLeavesNothingBehind) {
  UiRenderer& ui = renderer->ui();
  const Color black{0, 0, 0, 1}, red{0.9f, 0.1f, 0.1f, 1};
  auto submit = [&](float redX, bool withGreen) {
    ui.drawRect(0, 0, 1280, 720, 0, black);
    ui.drawRect(redX, 100, 50, 50, 0, red);
    if (withGreen) ui.drawRect(300, 100, 50, 50, 0, {0.1f, 0.8f, 0.2f, 0.5f});
  };
  submit(100, true);
  auto first = screenshot(tempPng("hauler_ui_layer_1.png"));
  EXPECT_EQ(ui.lastRedrawnPixels(), 1280 * 720);
  EXPECT_LT(distance(first->pixel(120, 120), red), 0.03f);
  // Half-transparent green over black, the same as drawing it straight onto the frame.
  EXPECT_LT(distance(first->pixel(320, 120), {0.05f, 0.4f, 0.1f, 1}), 0.03f);

  submit(100, true);
  auto same = screenshot(tempPng("hauler_ui_layer_2.png"));
  EXPECT_EQ(ui.lastRedrawnPixels(), 0);
  EXPECT_LT(distance(same->pixel(320, 120), first->pixel(320, 120)), 0.01f);

  // The red square moves and the green one goes: only that strip is drawn again, and
  // neither leaves a trace.
  submit(120, false);
  auto moved = screenshot(tempPng("hauler_ui_layer_3.png"));
  EXPECT_GT(ui.lastRedrawnPixels(), 0);
  EXPECT_LE(ui.lastRedrawnPixels(), 250 * 50);
  EXPECT_LT(distance(moved->pixel(105, 120), black), 0.03f);
  EXPECT_LT(distance(moved->pixel(160, 120), red), 0.03f);
  EXPECT_LT(distance(moved->pixel(320, 120), black), 0.03f);
}

TEST_F(ScreenshotTest, UiLayerRedrawsChangesFarApartEachOnItsOwn) {
  UiRenderer& ui = renderer->ui();
  const Color black{0, 0, 0, 1}, red{0.9f, 0.1f, 0.1f, 1}, blue{0.1f, 0.2f, 0.9f, 1};
  auto submit = [&](Color corner) {
    ui.drawRect(0, 0, 1280, 720, 0, black);
    ui.drawRect(600, 300, 80, 80, 0, {0.1f, 0.8f, 0.2f, 1});  // stays as it is
    ui.drawRect(40, 40, 40, 40, 0, corner);
    ui.drawRect(1200, 640, 40, 40, 0, corner);
  };
  submit(red);
  screenshot(tempPng("hauler_ui_apart_1.png"));
  submit(blue);
  auto shot = screenshot(tempPng("hauler_ui_apart_2.png"));
  // Two corners of the screen: a few cells each, not the rectangle spanning both.
  EXPECT_GT(ui.lastRedrawnPixels(), 0);
  EXPECT_LE(ui.lastRedrawnPixels(), 2 * 96 * 96);
  EXPECT_LT(distance(shot->pixel(60, 60), blue), 0.03f);
  EXPECT_LT(distance(shot->pixel(1220, 660), blue), 0.03f);
  EXPECT_LT(distance(shot->pixel(640, 340), {0.1f, 0.8f, 0.2f, 1}), 0.03f);
  EXPECT_LT(distance(shot->pixel(90, 60), black), 0.03f);
}

TEST_F(ScreenshotTest, UiLayerRedrawsOnlyWhereAChangedTextureIsShown) {
  // A label's picture changes (the clock, the speed): the layer keeps everything else.
  UiRenderer& ui = renderer->ui();
  const Color black{0, 0, 0, 1}, green{0.1f, 0.8f, 0.2f, 1};
  auto solid = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < 16; ++i) px.insert(px.end(), {r, g, b, 255});
    return px;
  };
  const TextureId label = ui.uploadTexture(solid(230, 25, 25).data(), 4, 4);
  const TextureId other = ui.uploadTexture(solid(25, 50, 230).data(), 4, 4);
  auto submit = [&] {
    ui.drawRect(0, 0, 1280, 720, 0, black);
    ui.drawRect(600, 300, 80, 80, 0, green);
    ui.drawRect(40, 40, 40, 40, label, {1, 1, 1, 1});
    ui.drawRect(1200, 640, 40, 40, other, {1, 1, 1, 1});
  };
  submit();
  screenshot(tempPng("hauler_ui_texture_1.png"));
  ui.updateTexture(label, solid(25, 230, 230).data(), 4, 4);
  submit();
  auto shot = screenshot(tempPng("hauler_ui_texture_2.png"));
  EXPECT_GT(ui.lastRedrawnPixels(), 0);
  EXPECT_LE(ui.lastRedrawnPixels(), 96 * 96);
  EXPECT_LT(distance(shot->pixel(60, 60), {0.1f, 0.9f, 0.9f, 1}), 0.03f);
  EXPECT_LT(distance(shot->pixel(1220, 660), {0.1f, 0.2f, 0.9f, 1}), 0.03f);
  EXPECT_LT(distance(shot->pixel(640, 340), green), 0.03f);
  // A texture let go takes its quads' pixels with it, even if its name comes back.
  ui.releaseTexture(label);
  const TextureId next = ui.uploadTexture(solid(250, 250, 25).data(), 4, 4);
  ui.drawRect(0, 0, 1280, 720, 0, black);
  ui.drawRect(600, 300, 80, 80, 0, green);
  ui.drawRect(40, 40, 40, 40, next, {1, 1, 1, 1});
  ui.drawRect(1200, 640, 40, 40, other, {1, 1, 1, 1});
  shot = screenshot(tempPng("hauler_ui_texture_3.png"));
  EXPECT_LE(ui.lastRedrawnPixels(), 96 * 96);
  EXPECT_LT(distance(shot->pixel(60, 60), {0.98f, 0.98f, 0.1f, 1}), 0.03f);
  ui.releaseTexture(next);
  ui.releaseTexture(other);
}

TEST_F(ScreenshotTest, SolidUiHidesTheViewBelowItAndNothingElse) {
  buildDemoScene(*engine);
  frames(2);
  const Color panel{0.2f, 0.3f, 0.9f, 1};
  const Color ground = renderer->ambientGround;
  for (float scale : {1.0f, 0.5f}) {
    SCOPED_TRACE(scale);
    renderer->resolution().setFixed(scale);
    renderer->ui().drawRect(0, 0, 1, 1, 0, {0, 0, 0, 0});  // the last round's panels go
    auto bare = screenshot(tempPng("hauler_mask_bare.png"));
    // Another picture in the buffer first, which a pixel left out by mistake would still show.
    const Color ambient = renderer->ambientSky;
    renderer->ambientSky = renderer->ambientGround = {3, 0, 0, 1};
    renderer->setSky(SkyMaterial::desert());
    screenshot(tempPng("hauler_mask_other.png"));
    renderer->setSky(SkyMaterial::highway());
    renderer->ambientSky = ambient;
    renderer->ambientGround = ground;
    // A solid panel and a see-through one over the middle of the view.
    renderer->ui().drawRect(400.5f, 200.25f, 300, 200, 0, panel);
    renderer->ui().drawRect(800, 200, 200, 200, 0, {1, 1, 1, 0.5f});
    auto covered = screenshot(tempPng("hauler_mask_covered.png"));
    float worstOutside = 0;
    for (int y = 150; y < 450; ++y) {
      for (int x = 350; x < 1050; ++x) {
        const bool underSolid = x >= 400 && x <= 700 && y >= 200 && y <= 400;
        const bool underGlass = x >= 800 && x < 1000 && y >= 200 && y < 400;
        if (underSolid) {
          if (x > 400 && x < 700 && y > 200 && y < 400) {
            ASSERT_LT(distance(covered->pixel(x, y), panel), 0.02f);
          }
          continue;
        }
        // See-through UI shows the view exactly as it was.
        const Color want = underGlass ? Color{(bare->pixel(x, y).r + 1) * 0.5f, (bare->pixel(x, y).g + 1) * 0.5f,
                                              (bare->pixel(x, y).b + 1) * 0.5f, 1}
                                      : bare->pixel(x, y);
        worstOutside = std::max(worstOutside, distance(covered->pixel(x, y), want));
      }
    }
    EXPECT_LT(worstOutside, 0.02f);
  }
}

TEST_F(ScreenshotTest, ReducedResolutionStretchesTheViewAndKeepsTheUiSharp) {
  buildDemoScene(*engine);
  frames(2);
  const Color full = screenshot(tempPng("hauler_scale_full.png"))->pixel(640, 2);
  renderer->resolution().setFixed(0.5f);
  const Vec2 corners[4] = {{21, 121}, {21, 21}, {221, 21}, {221, 121}};
  renderer->ui().drawQuad(corners, 0, {0, 0, 1, 1}, {0.9f, 0.1f, 0.1f, 1});
  auto shot = screenshot(tempPng("hauler_scale_half.png"));
  ASSERT_EQ(shot->width(), platform->screenSize().x);
  ASSERT_EQ(shot->height(), platform->screenSize().y);
  // The view covers the whole window, sky at the top as before.
  EXPECT_LT(distance(shot->pixel(640, 2), full), 0.1f);
  const Color bottom = shot->pixel(shot->width() / 2, shot->height() - 3);
  EXPECT_GT(distance(bottom, full), 0.3f);
  // The UI is drawn at the window's own resolution: its edge is one pixel, not two.
  EXPECT_LT(distance(shot->pixel(21, 60), {0.9f, 0.1f, 0.1f, 1}), 0.05f);
  EXPECT_GT(distance(shot->pixel(20, 60), {0.9f, 0.1f, 0.1f, 1}), 0.3f);
}

TEST_F(ScreenshotTest, AutomaticScaleAtFullSizeDrawsTheFixedScalesPicture) {
  // At full size the automatic scale also readies the copy and the stretch it uses below it,
  // which must leave every pixel as the view drew it.
  buildDemoScene(*engine);
  frames(2);
  renderer->ui().drawRect(21, 21, 200, 100, 0, {0.9f, 0.1f, 0.1f, 1});
  auto fixed = screenshot(tempPng("hauler_scale_fixed.png"));
  renderer->resolution().setAutomatic(1.0 / 60.0);
  ASSERT_EQ(renderer->resolution().scale(), ResolutionScale::kMax);
  auto automatic = screenshot(tempPng("hauler_scale_automatic.png"));
  ASSERT_EQ(automatic->width(), fixed->width());
  EXPECT_TRUE(automatic->pixels() == fixed->pixels());
}

TEST_F(ScreenshotTest, DesertSkyDiffersFromHighwaySky) {
  buildDemoScene(*engine);
  frames(1);
  const Color highway = screenshot(tempPng("hauler_sky_highway.png"))->pixel(640, 2);
  renderer->setSky(SkyMaterial::desert());
  const Color desert = screenshot(tempPng("hauler_sky_desert.png"))->pixel(640, 2);
  EXPECT_GT(distance(highway, desert), 0.25f);
  EXPECT_GT(desert.r, highway.r);  // warmer
}

TEST_F(ScreenshotTest, UiQuadsKeepTheirTextureEdgesAndTintTheirSolidMiddle) {
  // A 16x16 picture: opaque white inside a 2-texel transparent border. Quads that show only
  // the white middle are drawn as plain colour; one that reaches the border must still show it.
  const int n = 16;
  std::vector<std::uint8_t> px(n * n * 4, 0);
  for (int y = 2; y < n - 2; ++y)
    for (int x = 2; x < n - 2; ++x) std::fill_n(px.begin() + (y * n + x) * 4, 4, std::uint8_t{255});
  UiRenderer& ui = renderer->ui();
  const TextureId tex = ui.uploadTexture(px.data(), n, n);
  const Color tint{0.9f, 0.2f, 0.1f, 1};
  ui.drawRect(0, 0, 1280, 720, 0, {0, 0, 0, 1});
  ui.drawRect(100, 100, 200, 200, tex, tint, {0.45f, 0.45f, 0.55f, 0.55f});  // middle only
  ui.drawRect(400, 100, 200, 200, tex, tint, {0, 0, 1, 1});                  // whole picture
  auto shot = screenshot(tempPng("hauler_ui_solid_core.png"));
  EXPECT_LT(distance(shot->pixel(200, 200), tint), 0.03f);
  EXPECT_LT(distance(shot->pixel(110, 110), tint), 0.03f);
  EXPECT_LT(distance(shot->pixel(500, 200), tint), 0.03f);
  // The border of the whole picture stays transparent over the black background.
  EXPECT_LT(distance(shot->pixel(403, 103), {0, 0, 0, 1}), 0.03f);
  ui.releaseTexture(tex);
}

}  // namespace
}  // namespace hauler::test
