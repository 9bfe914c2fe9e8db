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
  pending_.reset();
  doLoad(next);
}

void SceneManager::doLoad(const SceneInfo& nextIn) {
  const auto loading = loadingListeners_;
  for (auto& [id, l] : loading) l(nextIn);
  engine_.destroyAllObjects(/*keepPersistent=*/true);
  SceneInfo next = nextIn;
  next.handle = nextHandle_++;
  active_ = next;
  if (builder_) builder_(engine_, active_);
  logInfo("scene loaded: ", next.name);
  const auto listeners = listeners_;
  for (auto& [id, l] : listeners) l(active_);
}

int SceneManager::addLoadedListener(Listener l) {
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
