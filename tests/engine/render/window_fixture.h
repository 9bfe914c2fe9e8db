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
#include "tests/engine/render/leak_check.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/gl_display.h"

namespace hauler::test {

class WindowFixture : public EngineFixture {
 protected:
  void SetUp() override {
    // The GL driver keeps allocations of its own for the life of the process; our own
    // render code is leak-checked by the headless tests.
    leakPause_ = std::make_unique<ScopedLeakCheckPause>();
    useTestDisplay();
    // Software GL draws on this thread only, so the leak checker pause below covers it.
    setenv("LP_NUM_THREADS", "0", 0);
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

  std::unique_ptr<ScopedLeakCheckPause> leakPause_;
  Platform* platform = nullptr;
  Renderer* renderer = nullptr;
};

}  // namespace hauler::test
