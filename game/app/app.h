#pragma once
// The hauler program: wires the engine layers and the game together and runs one of the
// modes the command line asks for (a window, a headless scenario, the headless autopilot).
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/app/engine_setup.h"
#include "engine/app/process_start.h"
#include "engine/runner/scenario_runner.h"
#include "game/app/command_line.h"

namespace hauler {

class AttemptRecorder;
class DataFolderLock;
class Engine;
class GameManager;
class HttpClient;
class Renderer;
class SettingsStore;
class TextWarmUp;
struct Replay;
struct ReplayAction;

class App {
 public:
  explicit App(Options options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  /// Runs the chosen mode; returns the process exit code.
  int run();

 private:
  /// 0 when the game can start, else the exit code.
  int setUp();
  int addSubsystems();
  void useConfigServer();
  bool setUpAdNetworks();
  ScenarioHooks scenarioHooks();
  void loadFirstScene();
  void loadFrameworkOnly();
  int runScenario();
  int runAutopilot();
  int runReplay();
  void startReplayedAttempt(const Replay& replay);
  bool applyReplayAction(const ReplayAction& action, const ScenarioHooks& hooks);
  void addAttemptRecorder();
  /// "complete" or "fail" once the attempt in play has its outcome.
  std::optional<std::string> attemptOutcome() const;
  /// The result line of the attempt in play, with the wall time when given.
  std::string resultLine(const std::string& outcome, std::optional<double> wallSeconds) const;
  void giveWheelToAutopilot(GameManager& gm);
  /// Loads the level and gives the truck to the autopilot; false when there is no truck.
  bool startAutopilot();
  /// True when the attempt was completed, false when it failed, empty while it runs.
  std::optional<bool> autopilotOutcome() const;
  void printAutopilotResult(bool complete, double wallSeconds);
  void dismissInstructions();
  int runWindowed();
  bool warmsLaunchTexts() const;
  std::filesystem::path launchTextList() const;
  void keepLaunchTexts();
  void prepareMenuPipelines(Renderer& renderer, HttpClient& http, std::chrono::steady_clock::time_point due);
  /// Logs once how long the launch took to the first drawn frame of the menu.
  bool menuIsUp() const;
  void reportMenuDrawn(bool menuWasUp);
  void printFrameReport(const Renderer& renderer) const;

  Options options_;
  std::filesystem::path dataDir_;
  std::filesystem::path assetsDir_;
  std::unique_ptr<DataFolderLock> folderLock_;  // outlives the engine and its settings store
  VideoSystemHold videoHold_;               // from the display check until after the engine (and its window) is gone
  std::unique_ptr<TextWarmUp> textWarmUp_;  // until the UI takes it over
  std::unique_ptr<Engine> engine_;
  bool autopilot_ = false;
  AttemptRecorder* recorder_ = nullptr;
  SettingsStore* settings_ = nullptr;
  std::chrono::steady_clock::time_point launched_ = processStart();                       // the loader's work included
  std::chrono::steady_clock::time_point constructed_ = std::chrono::steady_clock::now();  // the game's code began
  std::chrono::steady_clock::time_point engineReady_{};  // window, GL context and subsystems
  std::chrono::steady_clock::time_point menuLoadBegan_{};
  std::chrono::steady_clock::time_point menuBuilt_{};
  bool menuDrawnReported_ = false;
  bool brokenScene_ = false;  // a scene failed to build and its error page is up
  std::jthread warmUp_;       // work for the first scenes done while the window opens
};

/// The game's data files: --assets, else $HAULER_ASSETS, else the folder built in.
std::filesystem::path resolveAssetsDir(const Options& o);
/// The player's data folder: --data-dir, else $XDG_DATA_HOME/hauler, else ~/.local/share/hauler.
std::filesystem::path resolveDataDir(const Options& o);

}  // namespace hauler
