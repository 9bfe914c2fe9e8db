// The shipped in-game scene in a real window, driven through one attempt with the scenario
// runner's own commands: the start, the truck held at the pickup, its release with the second
// instruction, driving with the trailer,
// the pause page, the continue offer after a crash, the level complete page, and (in a second
// attempt) the level fail page. Each state is saved as a screenshot and checked where a
// broken scene shows: the page's card and title colours, the HUD controls, the sky.
//
// The pictures go to $HAULER_SCREENSHOT_DIR when it is set (docs/screenshots keeps a set),
// else to the build tree (tests/support/screenshot_path.h).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/render/leak_check.h"
#include "tests/game/level/in_game_scene.h"
#include "tests/support/gl_display.h"
#include "tests/support/screenshot_path.h"

namespace hauler::test {
namespace {

class InGameScreenshotTest : public InGameSceneFixture {
 protected:
  void SetUp() override {
    const EngineSetup setup = windowSetup(800, 450);
    std::string error;
    if (!setUpEngine(setup, error)) GTEST_SKIP() << "no display with OpenGL available: " << error;
    runner = std::make_unique<ScenarioRunner>(*engine, hooks(), log);
    launch(1, 1);
  }
  void TearDown() override { runner.reset(); }

  void run(const std::string& lines) {
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
      SCOPED_TRACE(line);
      ASSERT_NO_THROW(runner->execute(line)) << log.str();
    }
  }

  std::shared_ptr<Texture> shot(const std::string& name) {
    const std::string path = test::screenshotPath(name + ".png");
    if (!engine->get<Renderer>()->saveScreenshot(path)) return nullptr;
    return Texture::load(path);
  }

  /// Colour of the screenshot at a point of a UI element: (0, 0) its centre, (-0.4, 0) near
  /// its left edge, in shares of its width and height.
  Color at(const Texture& t, const std::string& path, Vec2 share = {0, 0}) {
    GameObject* o = runner->lookup(path);
    EXPECT_TRUE(o) << path;
    if (!o) return {};
    auto* r = o->getComponent<RectTransform>();
    Vec2 c[4];
    r->getWorldCorners(c);
    const Vec2 mid = (c[0] + c[2]) * 0.5f;
    const Vec2 size{c[2].x - c[0].x, c[0].y - c[2].y};
    return t.pixel(static_cast<int>(mid.x + share.x * size.x), static_cast<int>(mid.y - share.y * size.y));
  }

  static bool green(Color c) { return c.g > c.r + 0.2f && c.g > c.b + 0.2f; }
  static bool red(Color c) { return c.r > c.g + 0.35f && c.r > c.b + 0.35f; }
  /// The navy of the page cards.
  static bool card(Color c) { return c.b > c.r && c.b < 0.4f && c.r < 0.2f; }

  ScopedLeakCheckPause leakPause;  // the GL driver keeps allocations of its own
  std::ostringstream log;
  std::unique_ptr<ScenarioRunner> runner;
};

TEST_F(InGameScreenshotTest, OneAttemptFromTheStartToTheLevelCompletePage) {
  run("frames 36");
  auto start = shot("start");
  ASSERT_TRUE(start);
  // Beside the banner at the top centre.
  const Color sky = start->pixel(start->width() / 3, 4);
  EXPECT_GT(sky.b, sky.r + 0.1f) << "sky at the top";
  EXPECT_TRUE(green(at(*start, "Canvas/HUD/Controls/GasAccel/Face", {0, -0.4f}))) << "accelerator";
  EXPECT_GT(at(*start, "Canvas/HUD/TopArrow", {0, 0.38f}).r, 0.8f) << "the orange hint to the trailer";

  run(R"(wait 0.6
press Canvas/Instruction1/Card/Close
teleport component:PlayerManager Level1/Pickup
wait 1)");
  auto pickup = shot("pickup");
  ASSERT_TRUE(pickup);
  // The map camera's picture of the ground round the truck: grass beside the road.
  bool grass = false;
  for (Vec2 share : {Vec2{-0.4f, 0.4f}, Vec2{0.4f, 0.4f}, Vec2{-0.4f, -0.4f}, Vec2{0.4f, -0.4f}})
    grass = grass || green(at(*pickup, "Canvas/HUD/MiniMap/Picture", share));
  EXPECT_TRUE(grass) << "minimap shown, no page over it";

  run("wait 2.2");
  auto released = shot("released");
  ASSERT_TRUE(released);
  EXPECT_TRUE(green(at(*released, "Canvas/Instruction2/Card/Header/Face", {-0.45f, 0}))) << "second instruction";
  // It leaves the driving view and the controls as they are: no backdrop.
  EXPECT_TRUE(green(at(*released, "Canvas/HUD/Controls/GasAccel/Face", {0, -0.4f})));

  run(R"(press Canvas/Instruction2/Card/Close
down Canvas/HUD/Controls/GasAccel
wait 4
up Canvas/HUD/Controls/GasAccel)");
  auto driving = shot("driving");
  ASSERT_TRUE(driving);
  EXPECT_TRUE(green(at(*driving, "Canvas/HUD/Controls/GasAccel/Face", {0, -0.4f})));

  run(R"(press Canvas/HUD/PauseButton
frames 2)");
  auto paused = shot("pause_page");
  ASSERT_TRUE(paused);
  EXPECT_TRUE(card(at(*paused, "Canvas/PausePage/Card", {-0.45f, 0.1f}))) << "pause card";
  EXPECT_TRUE(green(at(*paused, "Canvas/PausePage/Card/Resume/Face", {-0.4f, -0.3f}))) << "resume button";

  run(R"(press Canvas/PausePage/Card/Resume
teleport Level1/SavePoints/SavePointCollider component:PlayerManager
frames 2
teleport Level1/Trailer/Cargo0 Level1/RoadSign
frames 4)");
  auto offer = shot("continue_offer");
  ASSERT_TRUE(offer);
  EXPECT_TRUE(red(at(*offer, "Canvas/PreLevelFailPage/Card/YouCrashed/Banner/Face", {-0.45f, 0}))) << "crash title";
  EXPECT_TRUE(green(at(*offer, "Canvas/PreLevelFailPage/Card/Continue/Face", {-0.4f, -0.3f}))) << "continue";
  // The dimmed backdrop darkens the driving view behind the card.
  const Color behind = offer->pixel(offer->width() / 2, 6);
  EXPECT_LT(behind.b, sky.b * 0.6f) << "dimmed sky";

  run(R"(press Canvas/PreLevelFailPage/Card/Continue
wait 0.5
teleport Level1/Finish component:PlayerManager
frames 4
wait 2)");  // the card's entrance has played out: the stars pop up, the buttons slide in
  auto complete = shot("level_complete");
  ASSERT_TRUE(complete);
  EXPECT_TRUE(green(at(*complete, "Canvas/LevelCompletePage/Card/Header/Face", {0.45f, 0})))
      << "title ribbon (its right end: the medium banner may cover the left)";
  EXPECT_TRUE(card(at(*complete, "Canvas/LevelCompletePage/Card", {-0.45f, 0.1f}))) << "card";
  EXPECT_GT(at(*complete, "Canvas/LevelCompletePage/Card/RewardRow/Coin/Face", {-0.3f, 0}).r, 0.9f) << "coin";
}

TEST_F(InGameScreenshotTest, CrashWithoutASavePointShowsTheLevelFailPage) {
  run(R"(teleport component:PlayerManager Level1/Pickup
wait 3.2
teleport Level1/Trailer/Cargo0 Level1/RoadSign
frames 4
wait 1.2)");  // the page's buttons slide in
  auto failed = shot("level_fail");
  ASSERT_TRUE(failed);
  EXPECT_TRUE(red(at(*failed, "Canvas/LevelFailPage/Card/Header/Face", {0.45f, 0})))
      << "title ribbon (its right end: the medium banner may cover the left)";
  EXPECT_TRUE(green(at(*failed, "Canvas/LevelFailPage/Card/Retry/Face", {-0.4f, -0.3f}))) << "retry";
}

}  // namespace
}  // namespace hauler::test
