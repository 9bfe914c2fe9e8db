/*
 * Draws the demo scene in a hidden window, saves it as a PNG in the temporary directory and checks
 * single pixels of the picture read back. Tolerances are tight for the flat quad and loose for the
 * sky, whose shade need not equal its top colour.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/render/camera.h"
#include "engine/render/sky_material.h"
#include "engine/render/texture.h"
#include "tests/render/demo_scene.h"
#include "tests/render/window_fixture.h"

namespace hauler::test {

std::shared_ptr<Texture> WindowFixture::screenshot(const std::string& path) {
  EXPECT_TRUE(renderer->saveScreenshot(path));
  return Texture::load(path);
}

namespace {

std::string tempPng(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

// Sum of the red, green and blue differences, from 0 to 3 for channels between 0 and 1; alpha is
// ignored.
float distance(Color a, Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

class ScreenshotTest : public WindowFixture {};

TEST_F(ScreenshotTest, DemoSceneShowsSkyAtTopAndUiQuad) {
  buildDemoScene(*engine);
  frames(2);
  // Covers x 20 to 220 and y 20 to 120, so the pixel read at (100, 60) lies well inside.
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

TEST_F(ScreenshotTest, DesertSkyDiffersFromHighwaySky) {
  buildDemoScene(*engine);
  frames(1);
  const Color highway = screenshot(tempPng("hauler_sky_highway.png"))->pixel(640, 2);
  // No frame is run after this, so the screenshot itself has to show the new sky.
  renderer->setSky(SkyMaterial::desert());
  const Color desert = screenshot(tempPng("hauler_sky_desert.png"))->pixel(640, 2);
  EXPECT_GT(distance(highway, desert), 0.25f);
  EXPECT_GT(desert.r, highway.r);  // warmer
}

}  // namespace
}  // namespace hauler::test
