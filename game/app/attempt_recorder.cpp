/*
 * Turns scene changes and frames into a stored replay. A loading listener snapshots settings,
 * clock and screen size before the in-game scene is built, and a loaded listener then starts the
 * recording. Each frame adds its time, actions and input events to one reused Replay, until the
 * outcome probe answers, another scene starts loading or finish() is called. Ending fills in the
 * build and result, tells the listener, writes the file and deletes the oldest ones beyond the
 * limit.
 */
#include "game/app/attempt_recorder.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/platform/screen.h"
#include "engine/settings/settings_store.h"
#include "game/level/game_manager.h"

namespace hauler {
namespace {

constexpr const char* kInGameScene = "InGame";

// The fields have fixed widths, from year down to second, so sorting file names as text also sorts
// them by time.
std::string utcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &utc);
  return buf;
}

}  // namespace

AttemptRecorder::AttemptRecorder(Engine& engine, std::filesystem::path folder, OutcomeProbe outcome, ResultLine result)
    : engine_(engine), folder_(std::move(folder)), outcome_(std::move(outcome)), result_(std::move(result)) {
  // Ten minutes of frames before the first reallocation.
  replay_.frames.reserve(60 * 600);
  replay_.events.reserve(4096);
  // A running attempt is closed first, because a retry loads InGame again and the lines below
  // overwrite the snapshot that the old attempt still has to save.
  loadingListener_ = engine_.scenes().addLoadingListener([this](const SceneInfo& next) {
    if (recording_) end("abandoned");
    if (next.name != kInGameScene) return;
    const auto* settings = engine_.get<SettingsStore>();
    // Without a store the text is an empty object, which playback accepts as having nothing to
    // set.
    replay_.settings = settings ? settings->toJson().dump() : "{}";
    replay_.clock = engine_.clockState();
    const Screen& screen = Screen::of(engine_);
    replay_.screenWidth = lastWidth_ = screen.screenWidth();
    replay_.screenHeight = lastHeight_ = screen.screenHeight();
    starting_ = true;
  });
  // Recording starts only if the same scene was announced as loading; the flag is cleared after
  // any load, so it never carries over to a later one.
  loadedListener_ = engine_.scenes().addLoadedListener([this](const SceneInfo& info) {
    if (starting_ && info.name == kInGameScene) begin();
    starting_ = false;
  });
}

AttemptRecorder::~AttemptRecorder() {
  engine_.scenes().removeLoadingListener(loadingListener_);
  engine_.scenes().removeLoadedListener(loadedListener_);
}

// Clears what belongs to the previous attempt but leaves settings, clock and screen size alone, as
// the loading listener has just filled them. Without a game manager nothing is recorded.
void AttemptRecorder::begin() {
  const GameManager* game = GameManager::_instance.get();
  if (!game) return;
  replay_.build.clear();
  replay_.level = game->levelNumber();
  // The stored truck counts from 1, so index 0 is saved as 1.
  replay_.truck = game->truckIndex() + 1;
  replay_.autopilot = false;
  replay_.frames.clear();
  replay_.events.clear();
  replay_.actions.clear();
  replay_.result.clear();
  pendingActions_ = 0;
  recording_ = true;
}

void AttemptRecorder::recordAction(ReplayAction action) {
  if (!recording_) return;
  replay_.actions.push_back(std::move(action));
  ++pendingActions_;
}

void AttemptRecorder::beginFrame() {
  if (!recording_) return;
  ReplayFrame f;
  f.dt = engine_.time().unscaledDeltaTimeExact();
  const Screen& screen = Screen::of(engine_);
  // The size is stored only when it differs from the last one seen, which keeps it in step with
  // how playback reads a zero width.
  if (screen.screenWidth() != lastWidth_ || screen.screenHeight() != lastHeight_) {
    f.screenWidth = lastWidth_ = screen.screenWidth();
    f.screenHeight = lastHeight_ = screen.screenHeight();
  }
  // The pending actions are the last ones in the list: with 7 stored and 2 pending, this frame
  // owns 2 starting at index 5.
  f.firstAction = static_cast<std::uint32_t>(replay_.actions.size()) - pendingActions_;
  f.actionCount = pendingActions_;
  pendingActions_ = 0;
  f.firstEvent = static_cast<std::uint32_t>(replay_.events.size());
  if (const auto* input = engine_.get<InputSystem>()) {
    const auto& events = input->eventsThisFrame();
    replay_.events.insert(replay_.events.end(), events.begin(), events.end());
    f.eventCount = static_cast<std::uint32_t>(events.size());
  }
  replay_.frames.push_back(f);
}

void AttemptRecorder::endFrame() {
  if (!recording_) return;
  // Asked after the frame was stored, so the deciding frame is part of the replay.
  if (const auto outcome = outcome_()) end(*outcome);
}

void AttemptRecorder::finish() {
  if (recording_) end("abandoned");
}

// Recording is switched off first, so a listener that calls finish() cannot end the attempt twice.
// That listener runs before the file is written, when lastFile() still names the previous replay.
void AttemptRecorder::end(const std::string& outcome) {
  recording_ = false;
  replay_.build = currentBuildId();
  replay_.result = result_(outcome);
  if (ended_) ended_(replay_.result);
  char name[96];
  // The counter keeps apart two attempts that end within the same second; it wraps from 99 to 00.
  std::snprintf(name, sizeof name, "%s-L%d-T%d-%02d.replay", utcStamp().c_str(), replay_.level, replay_.truck,
                ++sequence_ % 100);
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  try {
    writeReplay(replay_, folder_ / name);
    lastFile_ = folder_ / name;
    pruneOldReplays();
  } catch (const ReplayError& e) {
    logWarning("the attempt's replay was not saved: ", e.what());
  }
}

void AttemptRecorder::pruneOldReplays() const {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".replay") files.push_back(entry.path());
  if (files.size() <= static_cast<std::size_t>(kKeptReplays)) return;
  std::sort(files.begin(), files.end());  // names start with the UTC time
  // Removes from the oldest end: with 23 files and 20 kept, i + 20 < 23 holds for 0, 1 and 2. A
  // file that cannot be removed is passed over.
  for (std::size_t i = 0; i + kKeptReplays < files.size(); ++i) std::filesystem::remove(files[i], ec);
}

}  // namespace hauler
