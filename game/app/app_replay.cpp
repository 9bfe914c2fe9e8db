// Playing back a recorded attempt: `hauler --replay FILE`.
#include <chrono>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/platform/screen.h"
#include "engine/runner/replay.h"
#include "engine/runner/scenario_runner.h"
#include "engine/settings/settings_store.h"
#include "game/app/app.h"
#include "game/level/game_manager.h"
#include "game/level/testing_launch.h"

namespace hauler {
namespace {

/// Puts the recorded settings into the (in-memory) store; false on a value of another kind.
bool restoreSettings(const std::string& text, SettingsStore& store, std::string& error) {
  // With exceptions off, malformed text gives a discarded value instead of a throw. That value is
  // not an object either, so the one check below covers both broken JSON and JSON of the wrong
  // shape.
  const auto values = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!values.is_object()) {
    error = "its settings line is not a JSON object";
    return false;
  }
  // Keys are stored as they are met, so a refused value (a fraction, a boolean, null or a nested
  // value) leaves the earlier keys already set. The caller gives up the replay in that case.
  for (const auto& [key, value] : values.items()) {
    if (value.is_number_integer())
      store.setInt(key, value.get<int>());
    else if (value.is_string())
      store.setString(key, value.get<std::string>());
    else {
      error = "its setting '" + key + "' is neither a whole number nor a text";
      return false;
    }
  }
  return true;
}

// Cuts from the space before wall_s up to the next space: "x wall_s=1.25 hash=9" becomes "x
// hash=9". The second search starts at at + 1, since at is itself a space and would be found
// again. A line without the field comes back unchanged.
std::string withoutWallTime(std::string line) {
  const auto at = line.find(" wall_s=");
  if (at == std::string::npos) return line;
  const auto end = line.find(' ', at + 1);
  return line.erase(at, end == std::string::npos ? std::string::npos : end - at);
}

}  // namespace

bool App::applyReplayAction(const ReplayAction& a, const ScenarioHooks& hooks) {
  // The second lookup, with the flag false, runs only when the first finds nothing, so null means
  // that both failed.
  const auto find = [this](const std::string& path) {
    GameObject* o = findByPath(*engine_, path, true);
    return o ? o : findByPath(*engine_, path, false);
  };
  // A tap carries a position and no object, so it must be handled before the path lookup, which
  // would make it fail. The Tap case in the switch is there only to name every kind.
  if (a.kind == ReplayAction::Kind::Tap) {
    hooks.tap(a.position);
    return true;
  }
  GameObject* object = find(a.path);
  if (!object) return false;
  switch (a.kind) {
    case ReplayAction::Kind::Press:
      return hooks.pointer(*object, PointerAction::Press);
    case ReplayAction::Kind::PointerDown:
      return hooks.pointer(*object, PointerAction::Down);
    case ReplayAction::Kind::PointerUp:
      return hooks.pointer(*object, PointerAction::Up);
    case ReplayAction::Kind::Teleport:
      // A teleport needs both ends: a missing target gives false just as a missing object does,
      // and runReplay() then logs a warning and carries on.
      if (GameObject* target = find(a.target)) {
        hooks.teleport(*object, *target);
        return true;
      }
      return false;
    case ReplayAction::Kind::Tap:
      break;
  }
  return false;
}

int App::runReplay() {
  Replay replay;
  try {
    replay = readReplay(*options_.replay);
  } catch (const ReplayError& e) {
    std::fprintf(stderr, "hauler: %s\n", e.what());
    return 1;
  }
  // Checked before the settings or the screen are touched, so a refused replay changes nothing.
  if (replay.build != currentBuildId()) {
    std::fprintf(stderr,
                 "hauler: %s was recorded by build %s, this is build %s: a replay plays back only on the build "
                 "that recorded it\n",
                 options_.replay->c_str(), replay.build.c_str(), currentBuildId().c_str());
    return 1;
  }
  std::string error;
  // Must come before startReplayedAttempt(), so that whatever reads a setting while the scene
  // loads finds the recorded value.
  if (!restoreSettings(replay.settings, *settings_, error)) {
    std::fprintf(stderr, "hauler: replay %s: %s\n", options_.replay->c_str(), error.c_str());
    return 1;
  }
  const auto wallStart = std::chrono::steady_clock::now();
  Screen::of(*engine_).setSize(replay.screenWidth, replay.screenHeight);
  startReplayedAttempt(replay);

  // Left by home or retry, the attempt ends when its scene goes, as it did when recorded.
  std::optional<std::string> line;
  // Added only after the level has loaded, or that load would itself count as leaving the attempt.
  // The listener holds references to locals of this function, so it has to be removed before the
  // function returns.
  const int listener = engine_->scenes().addLoadingListener([&](const SceneInfo&) {
    if (!line) line = resultLine("abandoned", std::nullopt);
  });
  const ScenarioHooks hooks = scenarioHooks();
  auto* input = engine_->get<InputSystem>();
  for (std::size_t i = 0; i < replay.frames.size() && !line; ++i) {
    const ReplayFrame& f = replay.frames[i];
    // The recorder fills in a size only for a frame on which it changed; a width of 0 means the
    // screen stays as it was.
    if (f.screenWidth > 0) Screen::of(*engine_).setSize(f.screenWidth, f.screenHeight);
    // The actions go first, then the events, then the frame, because the recorder files an action
    // under the frame that follows it.
    for (std::uint32_t k = 0; k < f.actionCount; ++k)
      if (!applyReplayAction(replay.actions[f.firstAction + k], hooks))
        logWarning("replay: frame ", i + 1, " acts on '", replay.actions[f.firstAction + k].path,
                   "', which is not there");
    for (std::uint32_t k = 0; k < f.eventCount; ++k) input->injectEvent(replay.events[f.firstEvent + k]);
    engine_->frame(f.dt);
    // The loading listener may have set the line during the frame; the first ending found is kept.
    if (!line)
      if (const auto outcome = attemptOutcome()) line = resultLine(*outcome, std::nullopt);
  }
  engine_->scenes().removeLoadingListener(listener);
  // The frames ran out with no outcome, which matches a recording closed by
  // AttemptRecorder::finish().
  if (!line) line = resultLine("abandoned", std::nullopt);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  // The printed line carries the wall time like every result line; the recorded one does not.
  std::string printed = *line;
  char wallText[32];
  std::snprintf(wallText, sizeof wallText, " wall_s=%.2f", wall);
  // This relies on resultLine() writing a " hash=" field: without one, find() gives npos and
  // insert() throws.
  printed.insert(printed.find(" hash="), wallText);
  std::printf("%s\n", printed.c_str());
  std::fflush(stdout);
  // The texts must match exactly, so one differing field is enough for exit code 1.
  if (withoutWallTime(printed) != replay.result) {
    std::fprintf(stderr,
                 "hauler: the replay ended otherwise than the recorded attempt:\n  recorded: %s\n  replayed: %s\n",
                 replay.result.c_str(), line->c_str());
    return 1;
  }
  return 0;
}

// Sets the stage in a fixed order: framework, launch object, clock, level. The launch object needs
// its level and truck before InGame loads.
void App::startReplayedAttempt(const Replay& replay) {
  // The attempt was played with the framework present (its videos stop the game under them).
  loadFrameworkOnly();
  GameObject& launch = engine_->createObject("TestingLaunch");
  engine_->markPersistent(launch);
  auto& t = launch.addComponent<TestingLaunch>();
  t.level = replay.level;
  t.truck = replay.truck;
  // The recorder saves the clock when InGame starts loading, so it is put back at that same point,
  // after the framework load and just before the level's.
  engine_->restoreClockState(replay.clock);
  engine_->scenes().loadSceneNow("InGame");
  if (replay.autopilot)
    if (GameManager* gm = GameManager::_instance.get(); gm && gm->myTruck) giveWheelToAutopilot(*gm);
}

}  // namespace hauler
