#include "engine/app/engine_setup.h"

#include <cstdlib>

#include "engine/app/app_services.h"
#include "engine/app/compose_table.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/input/window_input_feed.h"
#include "engine/net/http_client.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform.h"
#include "engine/platform/screen.h"
#include "engine/render/render_assets.h"
#include "engine/render/renderer.h"
#include "engine/settings/settings_store.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/ui_system.h"

namespace hauler {

bool addEngineLayers(Engine& engine, const EngineSetup& setup, std::string& error) {
  // The order is the order of each frame's subsystem hooks: window events are read first, the
  // UI dispatches taps before any component updates, tweens move the UI before it is laid out,
  // and the settings store commits the frame's writes last of all.
  AudioOptions audio;
  audio.openDevice = setup.audioDevice;
  // The sound device opens on a thread of its own while the window and the GL context open.
  // It starts after the video system, whose start registers SDL's settings watchers unlocked.
  std::unique_ptr<AudioDevice> sound;
  // A launch that will download loads libcurl on the network thread meanwhile too, rather than
  // when the start scene asks for its first document.
  std::unique_ptr<HttpClient> http;
  // The network thread starts first: the start scene waits on its first download, and the
  // sound subsystem's start on this thread (a few milliseconds) need not hold it back.
  auto startHelpers = [&] {
    if (!setup.offline && !setup.headless) http = std::make_unique<HttpClient>(HttpClient::LibraryLoad::AtOnce);
    if (audio.openDevice) sound = std::make_unique<AudioDevice>(audio.frequency);
  };
  Platform* platform = nullptr;
  if (!setup.headless) {
    WindowOptions w;
    w.onVideoStarted = startHelpers;
    w.width = setup.width;
    w.height = setup.height;
    w.fullscreen = setup.fullscreen;
    try {
      platform = &engine.addSubsystem<Platform>(engine, w);
    } catch (const PlatformError& e) {
      error = e.what();
      return false;
    }
  } else {
    startHelpers();
    Screen::of(engine).setSize(setup.width, setup.height);
  }
  // Added up front so that no subsystem's hook creates them half-way through a frame.
  Screen::of(engine);
  RenderAssets::of(engine);
  GuiPass::of(engine);
  auto& input = engine.addSubsystem<InputSystem>();
  if (platform) platform->addEventListener([&input](const SDL_Event& e) { WindowInputFeed::apply(input, e); });
  // F11 switches full screen on and off in any scene.
  if (platform)
    platform->addEventListener([&engine](const SDL_Event& e) {
      if (e.type != SDL_KEYDOWN || e.key.repeat || e.key.keysym.scancode != SDL_SCANCODE_F11) return;
      auto& screen = Screen::of(engine);
      screen.setFullscreen(!screen.isFullscreen());
    });
  // Before the UI, which hands its textures back to the renderer when it goes; the renderer
  // draws in the render pass, after every layer's late-update work.
  if (platform) {
    auto& renderer = engine.addSubsystem<Renderer>(engine, *platform);
    if (setup.renderScale)
      renderer.resolution().setFixed(*setup.renderScale);
    else
      renderer.resolution().setAutomatic(platform->refreshInterval());
  }
  engine.addSubsystem<TweenSystem>(engine);
  auto& ui = engine.addSubsystem<UiSystem>(engine);
  engine.addSubsystem<PhysicsWorld>(engine);
  engine.addSubsystem<AudioSystem>(audio, std::move(sound));
  auto& services = engine.addSubsystem<AppServices>();
  services.setOffline(setup.offline);
  services.setConfigServerUrl(setup.configServerUrl);
  if (http)
    engine.adoptSubsystem(std::move(http));
  else
    engine.addSubsystem<HttpClient>();
  services.setToastHandler([&ui](const std::string& text) { ui.showToast(text); });
  if (platform)
    services.setClipboardHandler([platform](const std::string& text) { return platform->setClipboardText(text); });
  if (setup.settingsFile.empty())
    engine.addSubsystem<SettingsStore>();
  else
    engine.addSubsystem<SettingsStore>(setup.settingsFile);
  return true;
}

VideoSystemHold::~VideoSystemHold() {
  if (held_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string missingDisplay(VideoSystemHold& hold) {
  if (const char* chosen = std::getenv("SDL_VIDEODRIVER"); chosen && *chosen) return {};
  if (hold.held_) return {};
  // The launch's first step, before any other thread of the game runs.
  bool started = false;
  withoutComposeTable([&started] { started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; });
  if (!started) return std::string("no video system: ") + SDL_GetError();
  // Without a display server the video system falls back to drawing into memory, where a
  // player would see nothing at all.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy" || driver.empty()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return "no display to open a window on (DISPLAY and WAYLAND_DISPLAY name none that answers)";
  }
  hold.held_ = true;
  return {};
}

bool quitRequested(Engine& engine) {
  if (auto* p = engine.get<Platform>(); p && p->quitRequested()) return true;
  if (auto* s = engine.get<AppServices>(); s && s->quitRequested()) return true;
  return false;
}

}  // namespace hauler
