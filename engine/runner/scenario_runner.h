#pragma once
// Drives the game from a line-based script at a fixed frame time, as fast as the machine
// allows. Every log line (scene loads included) is printed to the output prefixed with the
// runner's clock, the unscaled time since start: "t=12.500 [info] ...". The format is in
// docs/scenarios.md.
//
// The runner knows only the engine core; the app plugs in what needs other layers (pointer
// presses on UI controls, keys, text labels, the settings store, teleporting bodies).
#include <functional>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace hauler {

class Engine;
class GameObject;

/// A script line that cannot run; the runner prints it with its line number.
class ScenarioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class PointerAction { Press, Down, Up };

struct ScenarioHooks {
  /// A pointer press, down or up on the UI control on that object; false if it cannot take it.
  std::function<bool(GameObject&, PointerAction)> pointer;
  /// A tap at a screen position (pixels, top-left origin).
  std::function<void(Vec2)> tap;
  /// A key going down or up; false for an unknown key name.
  std::function<bool(const std::string& key, bool down)> key;
  /// The content of the text label on that object, if it has one.
  std::function<std::optional<std::string>(GameObject&)> text;
  /// The whole settings store as JSON text.
  std::function<std::string()> prefs;
  /// Puts `who` onto the position and rotation of `target` and stops its body.
  std::function<void(GameObject& who, GameObject& target)> teleport;
  /// True once the app has been asked to quit.
  std::function<bool()> quitRequested;
};

/// The object at a hierarchy path ("Canvas/HUD/Timer"): the first root of that name that has
/// it, among shown objects only when `activeOnly`.
GameObject* findByPath(const Engine& engine, const std::string& path, bool activeOnly);

class ScenarioRunner {
 public:
  ScenarioRunner(Engine& engine, ScenarioHooks hooks, std::ostream& out, double frameTime = 1.0 / 60.0);
  ~ScenarioRunner();
  ScenarioRunner(const ScenarioRunner&) = delete;
  ScenarioRunner& operator=(const ScenarioRunner&) = delete;

  /// Runs a whole script; returns 0 when it ran to its end or `quit`, 1 after an error
  /// (unknown command, missing object, bad argument), which is printed with its line number.
  int run(std::istream& script, const std::string& scriptName);
  /// Runs one line (tests); throws ScenarioError on a bad line.
  using Words = std::vector<std::string>;
  void execute(const std::string& line);
  // Each returns false for a command that is not its kind.
  bool runTimeCommand(const Words& w);
  bool runInputCommand(const Words& w);
  bool runReportCommand(const Words& w);
  void printObjects();
  void expectArguments(const Words& w, std::size_t n) const;
  void needHook(const Words& w, bool present) const;
  bool quit() const { return quit_; }

  /// Finds an object by name or path ("Canvas/Pause"), "tag:TAG" or "component:Class";
  /// active objects first. Null when there is none.
  GameObject* lookup(const std::string& name) const;

 private:
  void step(int frames);
  GameObject& need(const std::string& name) const;
  std::string clock() const;

  Engine& engine_;
  ScenarioHooks hooks_;
  std::ostream& out_;
  double frameTime_;
  int logListener_ = 0;
  bool quit_ = false;
};

}  // namespace hauler
