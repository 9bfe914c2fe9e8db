#pragma once
// An engine with a real window and renderer. Uses the X display when there is one and the
// off-screen video driver otherwise; tests skip only when neither gives a GL context.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/platform.h"
#include "engine/render/renderer.h"
#include "tests/support/engine_fixture.h"

namespace hauler::test {

class WindowFixture : public EngineFixture {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    try {
      WindowOptions options;
      options.hidden = true;
      options.vsync = false;
      platform = &engine->addSubsystem<Platform>(*engine, options);
    } catch (const PlatformError& e) {
      GTEST_SKIP() << "no display with OpenGL available: " << e.what();
    }
    platform->setPresentEnabled(false);
    renderer = &engine->addSubsystem<Renderer>(*engine, *platform);
  }

  /// Saves a screenshot and loads it back.
  std::shared_ptr<Texture> screenshot(const std::string& path);

  Platform* platform = nullptr;
  Renderer* renderer = nullptr;
};

}  // namespace hauler::test
