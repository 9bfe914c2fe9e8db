/*
 * Runs a script against the engine one line at a time. run() reads the lines, and execute() cuts
 * each into words and offers them to the time, input and report groups until one accepts the
 * command. Of these groups only the time commands run engine frames here, through step(), so input
 * and reports fall between frames. A bad line surfaces as a ScenarioError that travels up to
 * run(), which stops there. Reports and log messages share one output stream, and quit_ ends both
 * a running wait and the script.
 */
#include "engine/runner/scenario_runner.h"

#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace hauler {
namespace {

// The longest single wait a script may ask for: over a day of game time at 60 frames a second.
constexpr int kMaxFrames = 6'000'000;

// Splits at whitespace and knows no quotes, so an argument cannot contain a space.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

double number(const std::string& text, const char* what) {
  try {
    std::size_t used = 0;
    const double v = std::stod(text, &used);
    // Refuses trailing text ("3s" uses only one character) as well as "inf" and "nan". The
    // exception is caught just below and, like those of stod itself, becomes a ScenarioError.
    if (used != text.size() || !std::isfinite(v)) throw std::invalid_argument(text);
    return v;
  } catch (const std::exception&) {
    throw ScenarioError(std::string("expected a number for ") + what + ", got '" + text + "'");
  }
}

}  // namespace

GameObject* findByPath(const Engine& engine, const std::string& path, bool activeOnly) {
  const auto slash = path.find('/');
  const std::string top = path.substr(0, slash);
  for (auto& r : engine.roots()) {
    // Several roots may share a name, so a root without a fitting object does not end the search.
    if (r->name() != top || r->isDestroyed()) continue;
    // For "Canvas/HUD/Timer" the root is "Canvas" and "HUD/Timer" is looked up beneath it; without
    // a slash the root itself is the result.
    GameObject* o = slash == std::string::npos ? r.get() : r->findChild(std::string_view(path).substr(slash + 1));
    if (o && (!activeOnly || o->activeInHierarchy())) return o;
  }
  return nullptr;
}

ScenarioRunner::ScenarioRunner(Engine& engine, ScenarioHooks hooks, std::ostream& out, double frameTime)
    : engine_(engine), hooks_(std::move(hooks)), out_(out), frameTime_(frameTime) {
  // The listener captures this and writes to out_, so the stream must outlive the runner.
  logListener_ = Log::get().addListener([this](LogLevel level, std::string_view msg) {
    out_ << clock() << " [" << logLevelName(level) << "] " << msg << '\n';
  });
}

// Without this the log would go on calling into a destroyed runner.
ScenarioRunner::~ScenarioRunner() { Log::get().removeListener(logListener_); }

std::string ScenarioRunner::clock() const {
  char buf[32];
  // Rounded to milliseconds: a time of 1/60 s prints as t=0.017.
  std::snprintf(buf, sizeof buf, "t=%.3f", engine_.time().unscaledTimeExact());
  return buf;
}

void ScenarioRunner::step(int frames) {
  for (int i = 0; i < frames && !quit_; ++i) {
    engine_.frame(frameTime_);
    // Asked after each frame, so a long wait ends on the frame in which the app wants to quit.
    // Without the hook only the script can quit.
    if (hooks_.quitRequested && hooks_.quitRequested()) quit_ = true;
  }
}

GameObject* ScenarioRunner::lookup(const std::string& name) const {
  if (name.rfind("tag:", 0) == 0) return engine_.findWithTag(name.substr(4));
  if (name.rfind("component:", 0) == 0) {
    // 10 is the length of "component:".
    const std::string cls = name.substr(10);
    GameObject* found = nullptr;
    engine_.forEachObject([&](GameObject& o) {
      // The callback cannot end the walk, so after a match the remaining calls return at once.
      // Inactive objects are passed over, with no second try for them.
      if (found || !o.activeInHierarchy()) return;
      for (auto& c : o.components())
        if (!c->isDestroyed() && c->typeName() == cls) {
          found = &o;
          return;
        }
    });
    return found;
  }
  if (name.find('/') != std::string::npos) {
    // An active object wins over an inactive one of the same path, even when the inactive one
    // comes first.
    if (GameObject* o = findByPath(engine_, name, true)) return o;
    return findByPath(engine_, name, false);
  }
  if (GameObject* o = engine_.find(name)) return o;
  return engine_.findIncludingInactive(name);
}

GameObject& ScenarioRunner::need(const std::string& name) const {
  GameObject* o = lookup(name);
  if (!o) throw ScenarioError("no object '" + name + "'");
  return *o;
}

void ScenarioRunner::expectArguments(const Words& w, std::size_t n) const {
  // The command itself is w[0]: "tap 10 20" is three words for two arguments.
  if (w.size() != n + 1)
    throw ScenarioError("'" + w[0] + "' takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s"));
}

void ScenarioRunner::needHook(const Words& w, bool present) const {
  // Calling an empty std::function would throw std::bad_function_call, which run() does not catch;
  // this turns it into an ordinary script error.
  if (!present) throw ScenarioError("'" + w[0] + "' is not available in this run");
}

void ScenarioRunner::execute(const std::string& rawLine) {
  std::string line = rawLine;
  // A # starts a comment anywhere in the line, also in the middle of a word.
  if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
  const Words w = words(line);
  if (w.empty()) return;
  // Each group returns false without doing anything when the command is not its own, so trying
  // them in turn has no side effects.
  if (!runTimeCommand(w) && !runInputCommand(w) && !runReportCommand(w))
    throw ScenarioError("unknown command '" + w[0] + "'");
}

bool ScenarioRunner::runTimeCommand(const Words& w) {
  const std::string& cmd = w[0];
  if (cmd == "wait") {
    expectArguments(w, 1);
    const double s = number(w[1], "seconds");
    // With the default frame time this is 6000000 / 60 = 100000 seconds.
    const double most = kMaxFrames * frameTime_;
    if (s < 0 || s > most) throw ScenarioError("seconds must be from 0 to " + toText(most) + ", got '" + w[1] + "'");
    // Rounds to the nearest frame: at 1/60 s a wait of 0.5 is 30 frames, 0.01 is one and 0.005 is
    // none. The check above keeps the result within an int.
    step(static_cast<int>(std::llround(s / frameTime_)));
  } else if (cmd == "frames") {
    expectArguments(w, 1);
    const double n = number(w[1], "frames");
    if (n < 0 || n > kMaxFrames || n != std::floor(n))
      throw ScenarioError("frames must be a whole number from 0 to " + std::to_string(kMaxFrames) + ", got '" + w[1] +
                          "'");
    step(static_cast<int>(n));
  } else if (cmd == "quit") {
    expectArguments(w, 0);
    // Only sets the flag; run() sees it before it reads another line.
    quit_ = true;
  } else {
    return false;
  }
  return true;
}

bool ScenarioRunner::runInputCommand(const Words& w) {
  const std::string& cmd = w[0];
  if (cmd == "press" || cmd == "down" || cmd == "up") {
    expectArguments(w, 1);
    needHook(w, static_cast<bool>(hooks_.pointer));
    GameObject& o = need(w[1]);
    const PointerAction a = cmd == "press"  ? PointerAction::Press
                            : cmd == "down" ? PointerAction::Down
                                            : PointerAction::Up;
    if (!hooks_.pointer(o, a)) throw ScenarioError("'" + w[1] + "' is not an active control");
  } else if (cmd == "tap") {
    expectArguments(w, 2);
    needHook(w, static_cast<bool>(hooks_.tap));
    hooks_.tap(Vec2(static_cast<float>(number(w[1], "x")), static_cast<float>(number(w[2], "y"))));
  } else if (cmd == "key") {
    expectArguments(w, 2);
    needHook(w, static_cast<bool>(hooks_.key));
    // Checked before the hook is called, because any word other than "down" would otherwise count
    // as a release.
    if (w[2] != "down" && w[2] != "up") throw ScenarioError("key state must be 'down' or 'up'");
    if (!hooks_.key(w[1], w[2] == "down")) throw ScenarioError("unknown key '" + w[1] + "'");
  } else if (cmd == "teleport") {
    expectArguments(w, 2);
    // Both objects are looked up before anything moves, so a wrong second name leaves the first in
    // place.
    GameObject& who = need(w[1]);
    GameObject& target = need(w[2]);
    // Without a hook just the transform is moved.
    if (hooks_.teleport)
      hooks_.teleport(who, target);
    else
      who.transform().setPositionAndRotation(target.transform().position(), target.transform().rotation());
  } else {
    return false;
  }
  return true;
}

bool ScenarioRunner::runReportCommand(const Words& w) {
  const std::string& cmd = w[0];
  if (cmd == "prefs") {
    expectArguments(w, 0);
    needHook(w, static_cast<bool>(hooks_.prefs));
    out_ << clock() << " prefs " << hooks_.prefs() << '\n';
  } else if (cmd == "active") {
    expectArguments(w, 1);
    GameObject& o = need(w[1]);
    out_ << clock() << " active " << w[1] << ' ' << (o.activeInHierarchy() ? "true" : "false") << '\n';
  } else if (cmd == "text") {
    expectArguments(w, 1);
    needHook(w, static_cast<bool>(hooks_.text));
    auto t = hooks_.text(need(w[1]));
    // A missing label is an error, while an empty one is printed as "".
    if (!t) throw ScenarioError("'" + w[1] + "' has no text label");
    out_ << clock() << " text " << w[1] << " \"" << *t << "\"\n";
  } else if (cmd == "scene") {
    expectArguments(w, 0);
    out_ << clock() << " scene " << engine_.scenes().activeScene().name << '\n';
  } else if (cmd == "objects") {
    expectArguments(w, 0);
    printObjects();
  } else if (cmd == "position") {
    expectArguments(w, 1);
    const Transform& t = need(w[1]).transform();
    const Vec3 p = t.position();
    const Vec3 e = t.eulerAngles();
    char buf[160];
    std::snprintf(buf, sizeof buf, "%.2f %.2f %.2f rotation %.1f %.1f %.1f", p.x, p.y, p.z, e.x, e.y, e.z);
    out_ << clock() << " position " << w[1] << ' ' << buf << '\n';
  } else if (cmd == "timescale") {
    expectArguments(w, 0);
    out_ << clock() << " timescale " << toText(engine_.time().timeScale()) << '\n';
  } else {
    return false;
  }
  return true;
}

void ScenarioRunner::printObjects() {
  engine_.forEachObject([&](GameObject& o) {
    if (o.isDestroyed()) return;
    out_ << clock() << " object " << o.path() << " tag=" << o.tag() << " layer=" << o.layer()
         << " active=" << (o.activeInHierarchy() ? "true" : "false") << " components=[";
    // The comma depends on what was printed, not on the position in the list, since destroyed
    // components are skipped.
    bool first = true;
    for (auto& c : o.components()) {
      if (c->isDestroyed()) continue;
      out_ << (first ? "" : ",") << c->typeName();
      first = false;
    }
    out_ << "]\n";
  });
}

int ScenarioRunner::run(std::istream& script, const std::string& scriptName) {
  std::string line;
  int number = 0;
  // quit_ is not reset, so a runner that has quit executes no lines of a further script.
  while (!quit_ && std::getline(script, line)) {
    // Blank and comment lines count too, which keeps the number equal to the one in an editor.
    ++number;
    try {
      execute(line);
    } catch (const ScenarioError& e) {
      // The error goes to the output with the clock and to stderr without it.
      out_ << clock() << " error " << scriptName << ":" << number << ": " << e.what() << '\n';
      std::fprintf(stderr, "%s:%d: %s\n", scriptName.c_str(), number, e.what());
      return 1;
    }
  }
  out_.flush();
  return 0;
}

}  // namespace hauler
