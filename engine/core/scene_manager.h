#pragma once
// Scenes by name and build position. A load requested during a frame happens at the end of
// that frame: the old scene's objects are destroyed (those marked persistent stay), the new
// scene is built by the scene builder, then the scene-loaded listeners run.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hauler {

class Engine;

/// A scene that could not be built: its file is broken, or a component building content in
/// it (a level, a truck) found its data unusable. The message names the file and the fault.
class SceneBuildError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SceneInfo {
  std::string name;
  int buildIndex = -1;
  int handle = 0;
};

class SceneManager {
 public:
  using Builder = std::function<void(Engine&, const SceneInfo&)>;
  using Listener = std::function<void(const SceneInfo&)>;
  /// Told about a scene that could not be built, after its objects are gone.
  using FailureHandler = std::function<void(const SceneInfo&, const SceneBuildError&)>;

  explicit SceneManager(Engine& engine) : engine_(engine) {}

  void setBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
  const std::vector<std::string>& buildList() const { return buildList_; }
  /// Builds the objects of a scene when it loads (the scene-file loader, or a test's own code).
  void setBuilder(Builder b) { builder_ = std::move(b); }

  /// Asks for a scene change at the end of this frame. Unknown names or positions are
  /// refused with an error in the log and return false.
  bool loadScene(std::string_view name);
  bool loadScene(int buildIndex);
  /// Loads at once; for start-up and tests, never from inside a frame.
  bool loadSceneNow(std::string_view name);
  bool hasPendingLoad() const { return pending_.has_value(); }

  const SceneInfo& activeScene() const { return active_; }

  /// For components that build content while their scene loads (in awake): the scene is
  /// not played half-built. Its objects are destroyed and the load fails with the first
  /// message given. Outside a load the message is only logged.
  void reportBrokenContent(const std::string& message);
  /// Who hears of a failed load; without one, the load throws SceneBuildError (from
  /// loadSceneNow, or from the frame that applied it).
  void setFailureHandler(FailureHandler h) { failureHandler_ = std::move(h); }

  int addLoadedListener(Listener l);
  /// Called with the next scene just before the current one goes (objects still alive).
  int addLoadingListener(Listener l);
  void removeLoadedListener(int id);
  void removeLoadingListener(int id);

  /// Called by the main loop at its scene-change point.
  void applyPendingLoad();

 private:
  void doLoad(const SceneInfo& next);
  /// Destroys what a failed load built; returns the scene that failed.
  SceneInfo discardFailed(const SceneBuildError& error);
  Engine& engine_;
  std::vector<std::string> buildList_;
  Builder builder_;
  SceneInfo active_{"", -1, 0};
  std::optional<SceneInfo> pending_;
  int nextHandle_ = 1;
  std::vector<std::pair<int, Listener>> listeners_;
  std::vector<std::pair<int, Listener>> loadingListeners_;
  int nextListener_ = 1;
  FailureHandler failureHandler_;
  bool loading_ = false;
  std::string brokenContent_;
};

}  // namespace hauler
