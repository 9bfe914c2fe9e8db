/*
 * Runs scene changes in two steps: a request is checked against the build list and stored, then
 * applied later. Applying it tells the loading listeners, destroys the old objects, runs the
 * builder and finally tells the loaded listeners. Errors thrown by the builder and content
 * reported broken during it end on the same failure path, which empties the scene again.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace hauler {

bool SceneManager::loadScene(std::string_view name) {
  auto it = std::find(buildList_.begin(), buildList_.end(), name);
  if (it == buildList_.end()) {
    logError("scene '", name, "' is not in the build list");
    return false;
  }
  // A later request replaces one still pending, while a refused one leaves it alone. The handle 0
  // is a placeholder until doLoad assigns the real one.
  pending_ = SceneInfo{std::string(name), static_cast<int>(it - buildList_.begin()), 0};
  return true;
}

bool SceneManager::loadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    logError("no scene at build position ", buildIndex);
    return false;
  }
  pending_ = SceneInfo{buildList_[static_cast<std::size_t>(buildIndex)], buildIndex, 0};
  return true;
}

bool SceneManager::loadSceneNow(std::string_view name) {
  if (!loadScene(name)) return false;
  applyPendingLoad();
  return true;
}

void SceneManager::applyPendingLoad() {
  if (!pending_) return;
  SceneInfo next = *pending_;
  // Cleared before loading, so a scene requested by a hook or listener during this load stays
  // pending for the next call.
  pending_.reset();
  doLoad(next);
}

void SceneManager::doLoad(const SceneInfo& nextIn) {
  const auto loading = loadingListeners_;
  for (auto& [id, l] : loading) l(nextIn);
  engine_.destroyAllObjects(/*keepPersistent=*/true);
  SceneInfo next = nextIn;
  // Every load takes a new handle, so reloading the same scene still gives a different one.
  next.handle = nextHandle_++;
  active_ = next;
  brokenContent_.clear();
  loading_ = true;
  try {
    if (builder_) builder_(engine_, active_);
    loading_ = false;
    // Reports made during the build do not interrupt it; they become an error here, inside the
    // try, so that the handler below cleans up.
    if (!brokenContent_.empty()) throw SceneBuildError(brokenContent_);
  } catch (const SceneBuildError& e) {
    loading_ = false;
    const SceneInfo failed = discardFailed(e);
    if (!failureHandler_) throw;
    failureHandler_(failed, e);
    return;
  } catch (const std::exception& e) {
    // Anything else a hook threw while the scene was built (the physics world full, say).
    loading_ = false;
    const SceneBuildError error(active_.name + ": " + e.what());
    const SceneInfo failed = discardFailed(error);
    if (!failureHandler_) throw;
    failureHandler_(failed, error);
    return;
  }
  logInfo("scene loaded: ", next.name);
  const auto listeners = listeners_;
  for (auto& [id, l] : listeners) l(active_);
}

SceneInfo SceneManager::discardFailed(const SceneBuildError& error) {
  // Without a handler the error is thrown, and whoever catches it reports it.
  if (failureHandler_) logError("scene '", active_.name, "' cannot be played: ", error.what());
  engine_.destroyAllObjects(/*keepPersistent=*/true);
  const SceneInfo failed = active_;
  // No scene is active now: empty name, position -1, and a fresh handle distinct from the failed
  // scene's.
  active_ = SceneInfo{"", -1, nextHandle_++};
  return failed;
}

void SceneManager::reportBrokenContent(const std::string& message) {
  if (!loading_) {
    logError(message);
    return;
  }
  // The first message becomes the load's error; later ones are only logged.
  if (brokenContent_.empty())
    brokenContent_ = message;
  else
    logError(message);
}

int SceneManager::addLoadedListener(Listener l) {
  // Both listener lists draw ids from one counter, so an id is never found in the other list.
  listeners_.emplace_back(nextListener_, std::move(l));
  return nextListener_++;
}

int SceneManager::addLoadingListener(Listener l) {
  loadingListeners_.emplace_back(nextListener_, std::move(l));
  return nextListener_++;
}

void SceneManager::removeLoadingListener(int id) {
  std::erase_if(loadingListeners_, [&](auto& p) { return p.first == id; });
}

void SceneManager::removeLoadedListener(int id) {
  std::erase_if(listeners_, [&](auto& p) { return p.first == id; });
}

}  // namespace hauler
