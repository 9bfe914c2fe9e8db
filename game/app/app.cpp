#include "game/app/app.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

#include "engine/app/app_services.h"
#include "engine/app/engine_setup.h"
#include "engine/app/frame_pacer.h"
#include "engine/app/process_memory.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/input/key.h"
#include "engine/net/http_client.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/screen.h"
#include "engine/render/renderer.h"
#include "engine/runner/replay.h"
#include "engine/runner/scenario_runner.h"
#include "engine/scene/asset_folder.h"
#include "engine/scene/scene_loader.h"
#include "engine/settings/data_folder_lock.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/driving_controls.h"
#include "engine/ui/font_library.h"
#include "engine/ui/text.h"
#include "engine/ui/text_warm_up.h"
#include "engine/ui/ui_system.h"
#include "game/ads/ad_manager.h"
#include "game/app/attempt_recorder.h"
#include "game/app/broken_scene_page.h"
#include "game/app/config_server_choice.h"
#include "game/app/game_components.h"
#include "game/app/level_load_report.h"
#include "game/app/outside_services.h"
#include "game/app/pose_hash.h"
#include "game/autopilot/autopilot.h"
#include "game/camera/full_screen_controller.h"
#include "game/level/game_manager.h"
#include "game/level/level_data.h"
#include "game/level/testing_launch.h"
#include "sdk/ads/network_behaviour.h"

#ifndef HAULER_DATA_DIR
#define HAULER_DATA_DIR "data"
#endif

namespace hauler {

std::filesystem::path resolveAssetsDir(const Options& o) {
  if (o.assetsDir) return *o.assetsDir;
  if (const char* env = std::getenv("HAULER_ASSETS"); env && *env) return env;
  return HAULER_DATA_DIR;
}

std::filesystem::path resolveDataDir(const Options& o) {
  return o.dataDir ? std::filesystem::path(*o.dataDir) : defaultDataDir();
}

App::App(Options options) : options_(std::move(options)) {}

App::~App() {
  engine_.reset();
  Log::get().closeFile();
}

int App::setUp() {
  // A replay runs headless and leaves the player's data folder as it is.
  if (options_.replay) options_.headless = true;
  if (!options_.headless) {
    // A window nobody can see would run until killed.
    if (const std::string why = missingDisplay(videoHold_); !why.empty()) {
      std::fprintf(stderr, "hauler: %s\n(run with --headless for a run without one)\n", why.c_str());
      return 2;
    }
  }
  dataDir_ = resolveDataDir(options_);
  assetsDir_ = resolveAssetsDir(options_);
  std::error_code ec;
  std::filesystem::create_directories(dataDir_, ec);
  if (ec) {
    std::fprintf(stderr, "hauler: cannot create the data folder %s: %s\n", dataDir_.c_str(), ec.message().c_str());
    return 1;
  }
  std::string lockProblem;
  if (!options_.replay) folderLock_ = DataFolderLock::acquire(dataDir_, lockProblem);
  if (!options_.replay && !folderLock_) {
    // Two copies on one folder would overwrite each other's progress.
    std::fprintf(stderr, "hauler: %s; this copy stops here (close the other one, or give another --data-dir)\n",
                 lockProblem.c_str());
    return 1;
  }
  if (!std::filesystem::is_directory(assetsDir_ / "scenes")) {
    std::fprintf(stderr, "hauler: no game data at %s (expected a scenes/ folder; see --assets)\n", assetsDir_.c_str());
    return 1;
  }
  // In a scenario run, stdout carries every log line with the runner's clock instead.
  if (options_.script) Log::get().setStderrLevel(LogLevel::Error);
  if (!options_.replay) Log::get().openFile((dataDir_ / "hauler.log").string());

  // The texts the last launch showed up to its menu are set on another core while the window
  // opens and the start scene runs.
  if (warmsLaunchTexts()) {
    if (auto texts = readTextList(launchTextList()); !texts.empty())
      textWarmUp_ = std::make_unique<TextWarmUp>(std::move(texts));
  }
  registerGameComponents();
  // Opening the window keeps this thread on the display and the GL driver; meanwhile another core
  // reads the icon font's name list, which the start scene's first icon would otherwise wait for.
  if (!options_.headless) warmUp_ = std::jthread([] { iconCodepoint(""); });
  // A developer's window stays a window, and the stored first-launch flag is left alone.
  FullScreenController::keepWindowed = options_.windowed;
  engine_ = std::make_unique<Engine>();
  engine_->addSubsystem<AssetFolder>(assetsDir_);
  if (const int code = addSubsystems()) return code;
  engineReady_ = std::chrono::steady_clock::now();
  if (auto* ui = engine_->get<UiSystem>(); ui && warmsLaunchTexts()) {
    ui->warmUpTexts(std::move(textWarmUp_));
    ui->textCache().setRecording(true);
  }
  addOutsideServices(*engine_, dataDir_);
  if (!setUpAdNetworks()) return 1;
  if (!options_.replay) addAttemptRecorder();
  if (!options_.headless) engine_->addSubsystem<LevelLoadReport>(*engine_);

  engine_->scenes().setBuildList({"Start", "MainMenu", "InGame", "Demo", "SignInTest", "MenuSample"});
  const SceneLoader loader(assetsDir_);
  engine_->scenes().setBuilder([loader](Engine& e, const SceneInfo& s) {
    // A level is the largest load: every shader is built before it and the compiler's memory
    // let go, so the two are never held at once.
    if (auto* renderer = e.get<Renderer>(); renderer && s.name == "InGame") renderer->warmUpAll();
    loader.loadScene(e, s.name);
  });
  // The start-up report tells the menu's own share apart from the start scene's wait.
  engine_->scenes().addLoadingListener([this](const SceneInfo& s) {
    if (s.name == "MainMenu" && !menuDrawnReported_) menuLoadBegan_ = std::chrono::steady_clock::now();
  });
  engine_->scenes().addLoadedListener([this](const SceneInfo& s) {
    if (s.name == "MainMenu" && !menuDrawnReported_) menuBuilt_ = std::chrono::steady_clock::now();
  });
  // Headless, a scene that cannot be built ends the run at once (run() catches it); in a
  // window the player reads why and goes back.
  if (!options_.headless) {
    engine_->scenes().setFailureHandler([this](const SceneInfo& failed, const SceneBuildError& e) {
      brokenScene_ = true;
      showBrokenScenePage(*engine_, assetsDir_, failed.name, e.what());
    });
  }
  return 0;
}

// The ad network stand-ins' behaviour: data/ads.json, then the command line's changes.
bool App::setUpAdNetworks() {
  auto& settings = ads::AdNetworkSettings::of(*engine_);
  std::string error;
  if (options_.ads && !settings.applyOption(*options_.ads, error)) {
    std::fprintf(stderr, "hauler: %s\n", error.c_str());
    return false;
  }
  return true;
}

int App::addSubsystems() {
  EngineSetup setup;
  setup.headless = options_.headless;
  setup.width = options_.width;
  setup.height = options_.height;
  setup.fullscreen = options_.fullscreen;
  setup.offline = options_.offline;
  setup.audioDevice = !options_.headless;
  if (!options_.replay) setup.settingsFile = (dataDir_ / "settings.db").string();
  setup.renderScale = options_.renderScale;
  std::string error;
  if (!addEngineLayers(*engine_, setup, error)) {
    std::fprintf(stderr, "hauler: cannot open a window: %s\n(run with --headless for a run without one)\n",
                 error.c_str());
    return 1;
  }
  settings_ = engine_->get<SettingsStore>();
  if (auto* renderer = engine_->get<Renderer>(); renderer && options_.passReport) renderer->enablePassTimes();
  useConfigServer();
  return 0;
}

void App::useConfigServer() {
  engine_->get<AppServices>()->setConfigServerUrl(chooseConfigServer(options_.configUrl, *settings_));
}

void App::addAttemptRecorder() {
  recorder_ = &engine_->addSubsystem<AttemptRecorder>(
      *engine_, dataDir_ / "replays", [this] { return attemptOutcome(); },
      [this](const std::string& outcome) { return resultLine(outcome, std::nullopt); });
}

std::optional<std::string> App::attemptOutcome() const {
  const GameManager* gm = GameManager::_instance.get();
  if (!gm) return std::nullopt;
  if (gm->isLevelComplete) return "complete";
  // The autopilot takes no continue: the offer ends its attempt.
  if (gm->isLevelFail || (autopilot_ && gm->isPreLevelFail)) return "fail";
  return std::nullopt;
}

std::string App::resultLine(const std::string& outcome, std::optional<double> wallSeconds) const {
  const GameManager* gm = GameManager::_instance.get();
  const int level = gm ? gm->levelNumber() : 0;
  const int truck = gm ? gm->truckIndex() + 1 : 0;
  char wall[48] = "";
  if (wallSeconds) std::snprintf(wall, sizeof wall, " wall_s=%.2f", *wallSeconds);
  // The time left against the level's limit shows how much room the limit leaves.
  const LevelData* data = LevelData::_instance.get();
  char line[320];
  std::snprintf(
      line, sizeof line, "result level=%d truck=%d outcome=%s game_s=%.2f%s hash=%016llx time_left=%.1f limit=%.0f",
      level, truck, outcome.c_str(), engine_->time().timeExact(), wall,
      static_cast<unsigned long long>(hashBodyPoses(*engine_)), data ? static_cast<double>(data->timeToReach) : 0.0,
      data ? static_cast<double>(data->timetoReachWhenGameStart) : 0.0);
  return line;
}

int App::run() {
  if (options_.help) {
    std::fputs(usage().c_str(), stdout);
    return 0;
  }
  if (const int code = setUp()) return code;
  try {
    if (options_.replay) return runReplay();
    if (options_.headless && options_.script) return runScenario();
    if (options_.headless && options_.autopilot) return runAutopilot();
    if (options_.autopilot) {
      // A broken level leaves its error page up for the viewer instead.
      if (!startAutopilot() && !brokenScene_) return 1;
    } else {
      loadFirstScene();
    }
    return runWindowed();
  } catch (const SceneBuildError& e) {
    logError("cannot play: ", e.what());
    return 1;
  }
}

void App::loadFirstScene() {
  // The framework's sample menu drives the framework, so it gets the start scene's objects
  // without their start-up road, as testing mode does.
  const bool sampleMenu = options_.scene == "MenuSample";
  if (options_.scene && !sampleMenu) {
    engine_->scenes().loadSceneNow(*options_.scene);
    return;
  }
  if (sampleMenu) {
    loadFrameworkOnly();
    engine_->scenes().loadSceneNow("MenuSample");
    return;
  }
  // --level (and the autopilot, which drives one level) is testing mode: straight into the
  // level, where completing it opens no further levels. Everything else is the real game,
  // from the start scene.
  const bool testing = options_.level.has_value() || options_.autopilot;
  if (!testing) {
    // A plain start is the player's run: the start scene, which opens the menu in its time.
    engine_->scenes().loadSceneNow("Start");
    // The start scene's ad framework loads the menu once it is ready; a start scene without
    // the framework goes to the menu at once.
    if (!AdManager::instance) engine_->scenes().loadSceneNow("MainMenu");
    return;
  }
  loadFrameworkOnly();
  GameObject& launch = engine_->createObject("TestingLaunch");
  engine_->markPersistent(launch);
  auto& t = launch.addComponent<TestingLaunch>();
  t.level = options_.level.value_or(1);
  t.truck = options_.truck.value_or(1);
  engine_->scenes().loadSceneNow("InGame");
}

// Testing mode and replays play one level at once with the framework of the start scene
// kept: its persistent objects are made, and its start-up road is not run.
void App::loadFrameworkOnly() {
  engine_->scenes().loadSceneNow("Start");
  if (auto* ads = AdManager::instance.get()) ads->SkipStartUp = true;
}

bool App::startAutopilot() {
  loadFirstScene();
  GameManager* gm = GameManager::_instance.get();
  if (!gm || !gm->myTruck) {
    if (!brokenScene_) logError("autopilot: the in-game scene has no controller or truck");
    return false;
  }
  giveWheelToAutopilot(*gm);
  return true;
}

void App::giveWheelToAutopilot(GameManager& gm) {
  autopilot_ = true;
  if (recorder_) recorder_->markAutopilot();
  // The autopilot has the wheel: the on-screen controls drive nothing.
  if (auto* controls = engine_->findObjectOfType<DrivingControls>()) controls->setVehicle(nullptr);
  attachAutopilot(*gm.myTruck, *engine_);
}

std::optional<bool> App::autopilotOutcome() const {
  if (!GameManager::_instance) return false;
  const auto outcome = attemptOutcome();
  if (!outcome) return std::nullopt;
  return *outcome == "complete";
}

void App::dismissInstructions() {
  GameManager* gm = GameManager::_instance.get();
  if (!gm) return;
  // A viewer watches the drive, so the instruction panels are closed the moment they appear,
  // as a player would with their close buttons.
  if (auto* panel = gm->instruction_1.get(); panel && panel->activeSelf()) gm->HideInstruction_1();
  if (auto* panel = gm->instruction_2.get(); panel && panel->activeSelf()) gm->HideInstruction_2();
}

void App::printAutopilotResult(bool complete, double wallSeconds) {
  std::printf("%s\n", resultLine(complete ? "complete" : "fail", wallSeconds).c_str());
  std::fflush(stdout);
}

int App::runAutopilot() {
  if (!startAutopilot()) return 1;
  const float limit = LevelData::_instance ? LevelData::_instance->timeToReach : 300.0f;
  const auto wallStart = std::chrono::steady_clock::now();
  std::optional<bool> outcome;
  // The attempt ends with the finish, a crash, or time running out; the time limit plus the
  // pickup and a margin bounds a run that goes nowhere.
  const double cap = limit + 120.0;
  while (!outcome && engine_->time().timeExact() < cap && !quitRequested(*engine_)) {
    engine_->frame(1.0 / 60.0);
    outcome = autopilotOutcome();
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const bool complete = outcome.value_or(false);
  printAutopilotResult(complete, wall);
  return complete ? 0 : 1;
}

ScenarioHooks App::scenarioHooks() {
  ScenarioHooks hooks;
  Engine& e = *engine_;
  hooks.pointer = [&e, this](GameObject& o, PointerAction a) {
    if (recorder_) {
      using Kind = ReplayAction::Kind;
      const Kind kind = a == PointerAction::Press  ? Kind::Press
                        : a == PointerAction::Down ? Kind::PointerDown
                                                   : Kind::PointerUp;
      recorder_->recordAction({kind, o.path(), {}, {}});
    }
    auto* ui = e.get<UiSystem>();
    switch (a) {
      case PointerAction::Press:
        return ui->pressObject(o);
      case PointerAction::Down:
        return ui->pointerDownOn(o);
      case PointerAction::Up:
        return ui->pointerUpOn(o);
    }
    return false;
  };
  hooks.tap = [&e, this](Vec2 p) {
    if (recorder_) recorder_->recordAction({ReplayAction::Kind::Tap, {}, {}, p});
    e.get<UiSystem>()->tap(p);
  };
  hooks.key = [&e](const std::string& name, bool down) {
    const auto key = keyFromName(name);
    if (!key) return false;
    e.get<InputSystem>()->injectKey(*key, down);
    return true;
  };
  hooks.text = [](GameObject& o) -> std::optional<std::string> {
    if (auto* t = o.getComponent<Text>()) return t->text();
    return std::nullopt;
  };
  hooks.prefs = [this] { return settings_->toJson().dump(); };
  hooks.teleport = [this](GameObject& who, GameObject& target) {
    if (recorder_) recorder_->recordAction({ReplayAction::Kind::Teleport, who.path(), target.path(), {}});
    who.transform().setPositionAndRotation(target.transform().position(), target.transform().rotation());
    if (auto* body = who.getComponent<Rigidbody>()) {
      body->setVelocity(Vec3(0));
      body->setAngularVelocity(Vec3(0));
    }
  };
  hooks.quitRequested = [&e] { return quitRequested(e); };
  return hooks;
}

int App::runScenario() {
  std::ifstream script(*options_.script);
  if (!script) {
    std::fprintf(stderr, "hauler: cannot open script %s\n", options_.script->c_str());
    return 1;
  }
  ScenarioRunner runner(*engine_, scenarioHooks(), std::cout);
  loadFirstScene();  // after the runner listens, so the load is printed
  const int status = runner.run(script, *options_.script);
  recorder_->finish();
  return status;
}

void App::printFrameReport(const Renderer& renderer) const {
  const FrameStats& stats = renderer.frameStats();
  std::printf("frame time: median %.2f ms, 99th percentile %.2f ms\n", stats.median() * 1000.0,
              stats.percentile(0.99) * 1000.0);
  std::printf("3D resolution at the end: %.0f %% of the window\n", renderer.resolution().scale() * 100.0);
  if (const PassTimes* passes = renderer.passTimes()) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(RenderPass::Count); ++i) {
      const auto pass = static_cast<RenderPass>(i);
      const FrameStats& p = passes->of(pass);
      if (p.count() == 0) continue;
      std::printf("pass %s: median %.2f ms, 99th percentile %.2f ms, in %zu frames\n", renderPassName(pass),
                  p.median() * 1000.0, p.percentile(0.99) * 1000.0, p.count());
    }
  }
  const ProcessMemory memory = readProcessMemory();
  std::printf("peak memory: %.1f MiB resident (%.1f MiB at the end)\n",
              static_cast<double>(memory.peakBytes) / 1048576.0, static_cast<double>(memory.currentBytes) / 1048576.0);
}

// A player's launch, which opens the menu; testing mode and replays never do.
bool App::warmsLaunchTexts() const {
  return !options_.headless && !options_.replay && !options_.level && !options_.autopilot &&
         (!options_.scene || *options_.scene == "MainMenu");
}

std::filesystem::path App::launchTextList() const { return dataDir_ / "launch-texts.txt"; }

// The texts shown from the launch to the menu's first frame, for the next launch to set ahead.
void App::keepLaunchTexts() {
  auto* ui = engine_->get<UiSystem>();
  if (!ui || !warmsLaunchTexts()) return;
  ui->textCache().setRecording(false);
  if (!writeTextList(launchTextList(), ui->textCache().takeRecorded()))
    logWarning("could not write the launch's text list to ", launchTextList().string());
}

bool App::menuIsUp() const { return engine_->scenes().activeScene().name == "MainMenu"; }

// A scene asked for during a frame is built at that frame's end, after its drawing, so the
// menu is drawn by the first frame that begins with it up.
void App::reportMenuDrawn(bool menuWasUp) {
  if (menuDrawnReported_ || !menuWasUp) return;
  menuDrawnReported_ = true;
  const auto now = std::chrono::steady_clock::now();
  const auto seconds = [](auto d) { return std::chrono::duration<double>(d).count(); };
  logInfo("start-up: main menu drawn ", seconds(now - launched_), " s after launch, ", seconds(now - menuLoadBegan_),
          " s after its load began");
  // Where the launch went; the first frame's share is mostly the GL driver preparing the
  // shaders of what it draws.
  logInfo("start-up parts: program loaded ", seconds(constructed_ - launched_), " s, window, GL context and engine ",
          seconds(engineReady_ - constructed_), " s, menu built ", seconds(menuBuilt_ - menuLoadBegan_),
          " s, its first frame ", seconds(now - menuBuilt_), " s");
  keepLaunchTexts();
}

// The start scene's frames mostly wait on its downloads, its loading page already up and
// still; that time gets the menu's 3D pipelines ready, so the menu's first frame does not build
// them. A step (a few milliseconds) starts while no answer waits to be handed over, and when
// it fits before the next frame or the scene is waiting on a download anyway: the menu would
// build the same pipeline in its first frame, so a step that an answer interrupts delays the
// menu no more than it saves there, and the next frame would only draw the same page again.
void App::prepareMenuPipelines(Renderer& renderer, HttpClient& http, std::chrono::steady_clock::time_point due) {
  constexpr auto kStep = std::chrono::milliseconds(4);
  using Clock = std::chrono::steady_clock;
  const auto worthAStep = [&] {
    if (http.waitForResults(Clock::now())) return false;
    return due - Clock::now() >= kStep || http.activeTransfers() > 0;
  };
  while (worthAStep() && renderer.prepareNextPipeline()) {
  }
}

int App::runWindowed() {
  auto* renderer = engine_->get<Renderer>();
  auto* http = engine_->get<HttpClient>();
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  const auto start = last;
  bool shotTaken = false;
  bool resultPrinted = !options_.autopilot || brokenScene_;
  FramePacer pacer;
  // A player's attempt prints its result line as it ends (the autopilot's prints its own below).
  if (!options_.autopilot)
    recorder_->setEndedListener([](const std::string& line) {
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
    });
  bool startSceneDrawn = false;
  int sceneDrawn = -1;
  while (!quitRequested(*engine_)) {
    // A scene built at the last frame's end is drawn at once: the build took the frame's slot.
    const bool sceneChanged = engine_->currentSceneHandle() != sceneDrawn;
    sceneDrawn = engine_->currentSceneHandle();
    const auto due = sceneChanged ? Clock::now() : pacer.next(Clock::now(), frameInterval(*engine_));
    if (startSceneDrawn && http) {
      prepareMenuPipelines(*renderer, *http, due);
      // The start scene waits on its downloads: an answer that arrives between its frames
      // starts the next frame at once rather than at the frame's due time.
      http->waitForResults(due);
    } else {
      std::this_thread::sleep_until(due);
    }
    const auto now = Clock::now();
    const double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    const bool menuWasUp = !menuDrawnReported_ && menuIsUp();
    engine_->frame(dt);
    reportMenuDrawn(menuWasUp);
    startSceneDrawn = engine_->scenes().activeScene().name == "Start";
    // Watching the autopilot: its result is printed once, and the window stays on the
    // result page for the viewer.
    if (!resultPrinted) {
      dismissInstructions();
      if (const auto outcome = autopilotOutcome()) {
        resultPrinted = true;
        printAutopilotResult(*outcome, std::chrono::duration<double>(Clock::now() - start).count());
      }
    }
    if (options_.screenshot && !shotTaken && engine_->time().time() >= options_.screenshotAfter) {
      shotTaken = true;
      if (!renderer->saveScreenshot(*options_.screenshot)) {
        logError("could not save the screenshot to ", *options_.screenshot);
        return 1;
      }
      logInfo("screenshot saved to ", *options_.screenshot);
      break;
    }
  }
  recorder_->finish();
  if (options_.frameReport) printFrameReport(*renderer);
  return 0;
}

}  // namespace hauler
