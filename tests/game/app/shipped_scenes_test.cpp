// The scene files the game ships: every one loads and runs headless, and the demo scene looks
// right in a real window (sky at the top, the HUD title drawn).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/app/engine_setup.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/asset_folder.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/app/game_components.h"
#include "tests/engine/render/leak_check.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/gl_display.h"
#include "tests/support/screenshot_path.h"

#ifndef HAULER_SOURCE_DATA_DIR
#error "HAULER_SOURCE_DATA_DIR must name the data folder"
#endif

namespace hauler::test {
namespace {

const std::filesystem::path kData = HAULER_SOURCE_DATA_DIR;

class ShippedScenesTest : public EngineFixture {};

TEST_F(ShippedScenesTest, EverySceneFileLoadsAndRunsHeadless) {
  registerGameComponents();
  for (const auto& entry : std::filesystem::directory_iterator(kData / "scenes")) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().filename().string());
    auto e = std::make_unique<Engine>();
    e->addSubsystem<AssetFolder>(kData);
    std::string error;
    ASSERT_TRUE(addEngineLayers(*e, EngineSetup{}, error)) << error;
    const SceneLoader loader(kData);
    EXPECT_NO_THROW(loader.loadScene(*e, entry.path().stem().string()));
    for (int i = 0; i < 30; ++i) e->frame(1.0 / 60.0);
    EXPECT_FALSE(e->roots().empty());
    e.reset();
    InstanceRegistry::get().resetAll();
  }
}

// A fresh headless engine with `scene` loaded through the scene manager, as the game loads it.
std::unique_ptr<Engine> engineWithScene(const std::string& scene) {
  auto e = std::make_unique<Engine>();
  e->addSubsystem<AssetFolder>(kData);
  std::string error;
  EXPECT_TRUE(addEngineLayers(*e, EngineSetup{}, error)) << error;
  e->scenes().setBuildList({"Start", "MainMenu", "InGame", "Demo"});
  const SceneLoader loader(kData);
  e->scenes().setBuilder([loader](Engine& en, const SceneInfo& info) { loader.loadScene(en, info.name); });
  e->scenes().loadSceneNow(scene);
  e->frame(1.0 / 60.0);
  return e;
}

GameObject* objectAt(const Engine& e, const std::string& path) {
  const auto slash = path.find('/');
  for (const auto& r : e.roots())
    if (r->name() == path.substr(0, slash) && !r->isDestroyed())
      return slash == std::string::npos ? r.get() : r->findChild(std::string_view(path).substr(slash + 1));
  return nullptr;
}

// Every button on every page of every scene takes a press when its page is up: it has a hit
// target of its own (a label that ignores taps does not count) and nothing on its own page
// covers it. Each
// is pressed for real on a fresh copy of its scene, as an earlier press may have left the
// scene or changed which pages are up.
TEST_F(ShippedScenesTest, EveryButtonOnEveryPageTakesAPress) {
  registerGameComponents();
  for (const char* scene : {"MainMenu", "InGame", "Demo"}) {
    std::vector<std::string> buttons;
    engineWithScene(scene)->forEachObject([&](GameObject& o) {
      if (o.getComponent<Button>()) buttons.push_back(o.path());
    });
    InstanceRegistry::get().resetAll();
    EXPECT_FALSE(buttons.empty()) << scene;
    for (const std::string& path : buttons) {
      SCOPED_TRACE(std::string(scene) + ": " + path);
      auto e = engineWithScene(scene);
      GameObject* button = objectAt(*e, path);
      ASSERT_NE(button, nullptr);
      // Its page up alone, as the game shows one page at a time over the scene, once the
      // scene's own opening pages have come up; pages grow in when shown, so half a second
      // at the game's rate lets it settle.
      for (int i = 0; i < 60; ++i) e->frame(1.0 / 60.0);
      GameObject* page = button;
      while (page->parent() && page->parent()->parent()) page = page->parent();
      if (page->parent())
        for (const auto& other : page->parent()->children())
          if (other.get() != page) other->setActive(false);
      for (GameObject* o = button; o; o = o->parent()) o->setActive(true);
      for (int i = 0; i < 30; ++i) e->frame(1.0 / 60.0);
      // A control the game hides again on its own in this state (the previous-truck arrow on
      // the first truck, the no-network popup) is not on screen to be pressed.
      if (button->activeInHierarchy()) {
        EXPECT_TRUE(e->get<UiSystem>()->pressObject(*button));
      }
      e.reset();
      InstanceRegistry::get().resetAll();
    }
  }
}

class DemoSceneScreenshotTest : public EngineFixture {};

TEST_F(DemoSceneScreenshotTest, ShowsSkyAtTheTopAndTheHudTitle) {
  [[maybe_unused]] ScopedLeakCheckPause leakPause;  // the GL driver keeps allocations of its own
  useTestDisplay();
  registerGameComponents();
  engine->addSubsystem<AssetFolder>(kData);
  EngineSetup setup;
  setup.headless = false;
  std::string error;
  if (!addEngineLayers(*engine, setup, error)) GTEST_SKIP() << "no display with OpenGL available: " << error;
  SceneLoader(kData).loadScene(*engine, "Demo");
  frames(3);
  const std::string path = test::screenshotPath("hauler_demo_scene.png");
  ASSERT_TRUE(engine->get<Renderer>()->saveScreenshot(path));
  auto shot = Texture::load(path);
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width(), 1280);
  ASSERT_EQ(shot->height(), 720);

  // Looking up into the sky at the top edge (away from the title panel): blue dominates.
  const Color sky = shot->pixel(60, 4);
  EXPECT_GT(sky.b, sky.r + 0.1f);
  EXPECT_GT(sky.b, 0.6f);
  // The title panel is dark blue-grey with white letters on it.
  int white = 0, dark = 0;
  for (int x = 380; x < 900; x += 2)
    for (int y = 30; y < 100; y += 2) {
      const Color c = shot->pixel(x, y);
      if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++white;
      if (c.r < 0.3f && c.g < 0.35f && c.b < 0.5f) ++dark;
    }
  EXPECT_GT(white, 200) << "title text";
  EXPECT_GT(dark, 2000) << "title panel";
  // The bottom corner is the garage button, orange.
  const Color button = shot->pixel(60, 610);
  EXPECT_GT(button.r, 0.8f);
  EXPECT_LT(button.b, 0.3f);
}

}  // namespace
}  // namespace hauler::test
