// One frame of the real engine stack runs its parts in this order: input, UI events, physics
// (with the components' fixed updates), the components' update and late update, tweens, the
// render pass, and the settings commit last. Each step is seen from the one after it.
#include <gmock/gmock.h>

#include <filesystem>

#include "engine/app/engine_setup.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/settings/settings_store.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "tests/support/engine_fixture.h"

namespace hauler::test {
namespace {

using ::testing::ElementsAre;

struct Journal {
  std::vector<std::string> lines;
  GameObject* falling = nullptr;
  GameObject* tweened = nullptr;
  float heightBefore = 0;
};

struct Probe : Component {
  Journal* j = nullptr;
  void fixedUpdate() override { j->lines.push_back("fixedUpdate"); }
  void update() override {
    const bool keyHeld = engine().get<InputSystem>()->key(Key::Space);
    const bool fell = j->falling->transform().position().y < j->heightBefore;
    j->lines.push_back(std::string("update key=") + (keyHeld ? "held" : "up") + " fell=" + (fell ? "yes" : "no"));
    engine().get<SettingsStore>()->setInt("frames", static_cast<int>(engine().time().frameCount()));
  }
  void lateUpdate() override {
    j->lines.push_back("lateUpdate x=" + std::to_string(static_cast<int>(j->tweened->transform().position().x)));
  }
};

// Added after the engine layers: its render hook runs after theirs.
struct RenderProbe : Subsystem {
  Journal* j = nullptr;
  std::filesystem::path settingsFile;
  void render() override {
    const auto onDisk = SettingsStore::open(settingsFile);
    j->lines.push_back("render x=" + std::to_string(static_cast<int>(j->tweened->transform().position().x)) +
                       " stored=" + std::to_string(onDisk->getInt("frames", 0)));
  }
};

TEST(FrameOrderTest, InputUiPhysicsUpdateTweensRenderThenSettingsCommit) {
  InstanceRegistry::get().resetAll();
  const auto dir = std::filesystem::temp_directory_path() / ("hauler-frame-order-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  Engine engine;
  EngineSetup setup;
  setup.settingsFile = (dir / "settings.db").string();
  std::string error;
  ASSERT_TRUE(addEngineLayers(engine, setup, error)) << error;
  Journal j;
  auto& probe = engine.addSubsystem<RenderProbe>();
  probe.j = &j;
  probe.settingsFile = setup.settingsFile;

  GameObject& canvas = engine.createObject("Canvas");
  canvas.addComponent<Canvas>();
  GameObject& buttonObject = engine.createObject("Button", &canvas);
  buttonObject.addComponent<RectTransform>().anchorAt({0.5f, 0.5f}, {200, 100});
  buttonObject.addComponent<Image>();
  buttonObject.addComponent<Button>().onClick.addListener([&] {
    j.lines.push_back(std::string("click key=") + (engine.get<InputSystem>()->key(Key::Space) ? "held" : "up"));
  });
  j.falling = &engine.createObject("Falling");
  j.falling->addComponent<BoxCollider>();
  j.falling->addComponent<Rigidbody>();
  j.tweened = &engine.createObject("Tweened");
  engine.createObject("Probe").addComponent<Probe>().j = &j;
  engine.get<TweenSystem>()->moveX(*j.tweened, 60, 1.0f).setEase(Ease::Linear);
  // Each frame's end hands its settings to the writer thread; waiting for the disk after it
  // lets the next frame's render read what the previous frame committed.
  auto* settings = engine.get<SettingsStore>();
  auto frameAndWaitForDisk = [&] {
    engine.frame(1.0 / 60.0);
    settings->commit();
  };
  frameAndWaitForDisk();
  j.lines.clear();
  j.heightBefore = j.falling->transform().position().y;

  // The finger goes down in one frame; the key and the finger's lift come before the next.
  auto* input = engine.get<InputSystem>();
  input->injectPointerDown({640, 360});
  frameAndWaitForDisk();
  j.lines.clear();
  input->injectKey(Key::Space, true);
  input->injectPointerUp({640, 360});
  frameAndWaitForDisk();
  EXPECT_THAT(j.lines, ElementsAre("click key=held", "fixedUpdate", "update key=held fell=yes", "lateUpdate x=2",
                                   "render x=3 stored=2"));
  EXPECT_EQ(SettingsStore::open(setup.settingsFile)->getInt("frames", 0), 3) << "committed when the frame ended";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hauler::test
