// One UI frame of a driving HUD, laid out and painted into a painter that only counts quads:
// a dozen buttons and panels, static labels with outlines and shadows, and a countdown that
// changes once a second and cycles through ten values, as a timer, a score or a toggle does.
// Reports heap allocations per frame made by our code (`allocs`), the same for the frames in
// which no text changed (`allocs_same_text`) and in those in which the countdown changed
// (`allocs_text_change`): once every value has been shown, a change should allocate nothing.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "bench/support/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_painter.h"
#include "engine/ui/ui_system.h"

namespace hauler::bench {
namespace {

struct CountingPainter : UiPainter {
  UiTextureId uploadTexture(const std::uint8_t*, int, int) override { return ++last; }
  void releaseTexture(UiTextureId) override {}
  void drawQuad(const Vec2[4], UiTextureId, Vec4, Color) override { ++quads; }
  UiTextureId last = 0;
  long quads = 0;
};

GameObject& element(Engine& e, GameObject& parent, Vec2 anchor, Vec2 size, Vec2 position) {
  GameObject& o = e.createObject("Element", &parent);
  o.addComponent<RectTransform>().anchorAt(anchor, size, position);
  return o;
}

Text& label(Engine& e, GameObject& parent, Vec2 anchor, Vec2 position, const std::string& s) {
  Text& t = element(e, parent, anchor, {360, 60}, position).addComponent<Text>();
  t.setText(s);
  t.outlineWidth = 2;
  t.shadowOffset = {2, -2};
  return t;
}

void BM_UiFrameHud(benchmark::State& state) {
  Engine e;
  auto& ui = e.addSubsystem<UiSystem>(e);
  ui.setScreenSize(1280, 720);
  CountingPainter painter;
  ui.setPainter(&painter);
  GameObject& canvasObject = e.createObject("Hud");
  canvasObject.addComponent<Canvas>();
  for (int i = 0; i < 12; ++i) {
    GameObject& b = element(e, canvasObject, {i % 2 ? 1.0f : 0.0f, 0.2f + 0.05f * i}, {160, 90}, {0, 0});
    b.addComponent<Image>().setSprite(makeRoundedRectSprite(20));
    b.addComponent<Button>();
  }
  label(e, canvasObject, {0.5f, 1}, {0, -40}, "Deliver the cargo");
  label(e, canvasObject, {0, 1}, {200, -40}, "Level 15");
  label(e, canvasObject, {1, 1}, {-200, -40}, "km/h");
  Text& timer = label(e, canvasObject, {0.5f, 0.9f}, {0, 0}, "0:00");
  static constexpr std::array<const char*, 10> kValues{"0:09", "0:08", "0:07", "0:06", "0:05",
                                                       "0:04", "0:03", "0:02", "0:01", "0:00"};
  constexpr double kFrame = 1.0 / 60.0;
  long frame = 0;
  const auto step = [&] {
    const char* value = kValues[(frame / 60) % kValues.size()];
    const bool changed = timer.text() != value;
    if (changed) timer.setText(value);
    e.frame(kFrame);
    ++frame;
    return changed;
  };
  // The first pass through the countdown renders each value once.
  while (frame < 60 * static_cast<long>(kValues.size()) + 60) step();

  long allocs = 0, sameTextAllocs = 0, frames = 0, sameTextFrames = 0;
  for (auto _ : state) {
    const long before = allocationCount();
    const bool changed = step();
    const long made = allocationCount() - before;
    allocs += made;
    ++frames;
    if (!changed) {
      sameTextAllocs += made;
      ++sameTextFrames;
    }
  }
  const auto perFrame = [](long n, long count) { return count ? static_cast<double>(n) / count : 0.0; };
  state.counters["allocs"] = perFrame(allocs, frames);
  state.counters["allocs_same_text"] = perFrame(sameTextAllocs, sameTextFrames);
  state.counters["allocs_text_change"] = perFrame(allocs - sameTextAllocs, frames - sameTextFrames);
  state.counters["quads"] = perFrame(painter.quads, frame);
  ui.setPainter(nullptr);
}
BENCHMARK(BM_UiFrameHud)->Unit(benchmark::kMicrosecond)->Iterations(1200);

}  // namespace
}  // namespace hauler::bench
