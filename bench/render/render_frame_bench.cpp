// One level frame drawn with the real renderer into a hidden window: the sky, the level's
// surfaces seen from behind the rig after the pickup, the sun's shadow map and the stretch
// when the 3D view is drawn below full size, finished on the GL side before the clock stops.
// Reports heap allocations per frame made through operator new (`allocs`: our code, and the
// C++ inside the driver, which only compiles shaders in the first frames) and every block
// taken from the C heap on any thread (`allocs_total`: the driver's included), with the draw
// calls behind them. Needs a display with OpenGL (Xvfb does); skipped without one. With
// HAULER_BENCH_SHOTS set to a folder, each case also saves its picture there, to compare
// what two builds draw.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "bench/support/alloc_counter.h"
#include "bench/support/malloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/instance.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/render/sky_material.h"
#include "tests/game/world/drive_scene.h"

namespace hauler::bench {
namespace {

using GlFinish = void(APIENTRY*)();

// A level with the rig parked a few seconds past the pickup, a sun and a camera behind it.
struct LevelView {
  explicit LevelView(int level) : engine(std::make_unique<Engine>()) {
    WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    platform = &engine->addSubsystem<Platform>(*engine, options);
    platform->setPresentEnabled(false);
    renderer = &engine->addSubsystem<Renderer>(*engine, *platform);
    scene = std::make_unique<test::DriveScene>(*engine, HAULER_SOURCE_DATA_DIR);
    scene->load(level, 1);
    renderer->setSky(isDesertLevel(level) ? SkyMaterial::desert() : SkyMaterial::highway());
    GameObject& sun = engine->createObject("Sun");
    sun.transform().setEulerAngles({50, -35, 0});
    sun.addComponent<Light>();
    Autopilot& pilot = scene->autopilot();
    while (pilot.phase() != Autopilot::Phase::ToFinish && engine->time().timeExact() < 60) frame();
    for (int i = 0; i < 240; ++i) frame();
    GameObject& cam = engine->createObject("Main Camera");
    cam.setTag("MainCamera");
    const Transform& truck = scene->truck->transform();
    cam.transform().setPosition(truck.position() - truck.forward() * 12.0f + Vec3(0, 5, 0));
    cam.transform().lookAt(truck.position() + truck.forward() * 10.0f);
    cam.addComponent<Camera>().farClipPlane = 800;
    frame();
    finish = reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
  }
  ~LevelView() {
    scene.reset();
    engine.reset();
    InstanceRegistry::get().resetAll();
  }
  LevelView(const LevelView&) = delete;
  LevelView& operator=(const LevelView&) = delete;

  void frame() { engine->frame(test::DriveScene::kFrame); }
  void draw() {
    renderer->render();
    finish();
  }

  std::unique_ptr<Engine> engine;
  Platform* platform = nullptr;
  Renderer* renderer = nullptr;
  std::unique_ptr<test::DriveScene> scene;
  GlFinish finish = nullptr;
};

// CPU time of every thread of the process, the driver's rasterisers included: on a shared
// machine it shows the work a frame costs better than the wall time does.
double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool haveDisplay() {
  const char* display = std::getenv("DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return (display && *display) || (driver && *driver);
}

void BM_RenderLevelFrame(benchmark::State& state) {
  if (!haveDisplay()) {
    state.SkipWithError("no display (run under Xvfb, or set SDL_VIDEODRIVER=offscreen)");
    return;
  }
  Log::get().setStderrLevel(LogLevel::Error);
  std::unique_ptr<LevelView> view;
  try {
    view = std::make_unique<LevelView>(static_cast<int>(state.range(0)));
  } catch (const PlatformError& e) {
    state.SkipWithError(e.what());
    return;
  }
  view->renderer->resolution().setFixed(static_cast<float>(state.range(1)) / 100.0f);
  // The first frames at this size build targets, and one shader variant a frame is built
  // behind them until all are: none of that may fall in the timed frames.
  for (int i = 0; i < 40; ++i) view->draw();

  long ours = 0, total = 0, frames = 0;
  const double cpuBefore = processCpuSeconds();
  for (auto _ : state) {
    const long newBefore = allocationCount();
    const long mallocBefore = mallocCount();
    view->draw();
    ours += allocationCount() - newBefore;
    total += mallocCount() - mallocBefore;
    ++frames;
  }
  const double cpuAll = processCpuSeconds() - cpuBefore;
  if (const char* shots = std::getenv("HAULER_BENCH_SHOTS"); shots && *shots)
    view->renderer->saveScreenshot(std::string(shots) + "/level" + std::to_string(state.range(0)) + "_scale" +
                                   std::to_string(state.range(1)) + ".png");
  const auto perFrame = [frames](long n) {
    return frames ? static_cast<double>(n) / static_cast<double>(frames) : 0.0;
  };
  state.counters["allocs"] = perFrame(ours);
  state.counters["allocs_total"] = mallocCounted() ? perFrame(total) : -1.0;
  state.counters["cpu_all_ms"] = frames ? cpuAll * 1000.0 / static_cast<double>(frames) : 0.0;
  state.counters["draws"] = view->renderer->stats().drawCalls;
  state.counters["meshes"] = view->renderer->stats().meshesDrawn;
  state.counters["triangles"] = static_cast<double>(view->renderer->stats().triangles);
  state.counters["shadow_triangles"] = static_cast<double>(view->renderer->stats().shadowTriangles);
}
BENCHMARK(BM_RenderLevelFrame)
    ->ArgNames({"level", "scale"})
    ->Args({1, 100})
    ->Args({15, 100})
    ->Args({15, 50})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

}  // namespace
}  // namespace hauler::bench
