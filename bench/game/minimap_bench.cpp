// The minimap's per-frame work: placing 60 marked objects' icons over the panel, about half of
// them in range. Reports heap allocations per frame (`allocs`, expected 0).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/instance.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/camera/mini_map_controller.h"

namespace hauler::bench {
namespace {

template <class T>
Ref<T> refTo(T& c) {
  return Ref<T>(std::static_pointer_cast<T>(c.shared_from_this()));
}

void BM_MinimapIcons(benchmark::State& state) {
  InstanceRegistry::get().resetAll();
  auto e = std::make_unique<Engine>();
  e->addSubsystem<UiSystem>(*e);
  GameObject& canvas = e->createObject("Canvas");
  canvas.addComponent<Canvas>();
  GameObject& panel = e->createObject("MiniMap", &canvas);
  panel.addComponent<RectTransform>().sizeDelta = {200, 200};
  GameObject& cam = e->createObject("MapCamera");
  cam.transform().setPosition({0, 60, 0});
  cam.transform().setEulerAngles({90, 0, 0});
  auto& camera = cam.addComponent<Camera>();
  camera.orthographic = true;
  camera.orthographicSize = 20;
  camera.targetTexture = std::make_shared<RenderTexture>(192, 192);
  auto& map = panel.addComponent<MiniMapController>();
  map.mapCamera = refTo(camera);
  GameObject& truck = e->createObject("Truck");
  map.playerPos = truck.ref();
  GameObject& icon = e->createObject("Icon");
  icon.addComponent<RectTransform>().sizeDelta = {30, 30};
  icon.addComponent<Image>();
  for (int i = 0; i < 60; ++i) {
    GameObject& o = e->createObject("Mark");
    // Ten columns 5 apart from x = -25 to 20, six rows 6 apart from y = 0 to 30: mark 37 has
    // column 7 and row 3, so it lands at (10, 18, 0).
    o.transform().setPosition({static_cast<float>(i % 10) * 5 - 25, static_cast<float>(i / 10) * 6, 0});
    MiniMapController::RegisterMapObject(o, icon);
  }
  map.DrawMapIcons();  // icons find their panel once
  const long before = allocationCount();
  // Calls the map directly instead of running engine frames, so neither the time nor the count
  // includes the rest of a frame. Nothing moves between iterations, so they all repeat the same
  // placement.
  for (auto _ : state) map.DrawMapIcons();
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(allocationCount() - before), benchmark::Counter::kAvgIterations);
  // The engine is destroyed before the registry is cleared.
  e.reset();
  InstanceRegistry::get().resetAll();
}
BENCHMARK(BM_MinimapIcons)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hauler::bench
