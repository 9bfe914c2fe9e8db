#include "game/app/command_line.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

namespace hauler {
namespace {

bool parseInt(std::string_view s, int lo, int hi, int& out) {
  if (s.empty() || s.size() > 9) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

bool parseSeconds(const std::string& s, double& out) {
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (s.empty() || *end != '\0' || !std::isfinite(v) || v < 0) return false;
  out = v;
  return true;
}

}  // namespace

std::string usage() {
  return "usage: hauler [options]\n"
         "\n"
         "Drive a truck from the trailer pickup to the finish before the clock runs out.\n"
         "\n"
         "options:\n"
         "  --help                  show this help and exit\n"
         "  --windowed              keep a window (the first launch otherwise goes full screen)\n"
         "  --fullscreen            play full screen\n"
         "  --size WxH              window size in pixels (default 1280x720)\n"
         "  --data-dir DIR          the player's data folder: settings and log\n"
         "                          (default $XDG_DATA_HOME/hauler)\n"
         "  --assets DIR            the game's data files (default: the data folder it was built with)\n"
         "  --headless              run without a window, as fast as possible at a fixed frame time\n"
         "  --script FILE           with --headless: run a scenario script (docs/scenarios.md)\n"
         "  --autopilot             drive the level by itself (in the window, or with --headless as\n"
         "                          fast as possible) and print a result line when the attempt ends\n"
         "  --level N               start level N (1-15) directly, in testing mode\n"
         "  --truck I               with --level: use truck I (1-10)\n"
         "  --scene NAME            start in that scene (Start, MainMenu, InGame, Demo,\n"
         "                          SignInTest: the game-services sign-in panel)\n"
         "  --screenshot FILE       save a PNG of the window after --after seconds of game time, then quit\n"
         "  --after SECONDS         when to take the screenshot (default 1)\n"
         "  --offline               behave as if there were no network\n"
         "  --frame-report          print the median and 99th-percentile frame time after quitting\n"
         "  --render-scale S        draw the 3D view at S (0.5 to 1) of the window's resolution, or\n"
         "                          'auto' (the default): lower it while frames are slow\n"
         "\n"
         "exit codes: 0 done, 1 a run that failed (a scenario error, a level not completed), 2 bad command line\n";
}

ParseResult parseCommandLine(int argc, const char* const* argv) {
  ParseResult r;
  Options& o = r.options;
  bool afterGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char* what) -> std::optional<std::string> {
      if (i + 1 >= argc) {
        r.error = a + " needs " + what;
        return std::nullopt;
      }
      return std::string(argv[++i]);
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--windowed") {
      o.windowed = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--offline") {
      o.offline = true;
    } else if (a == "--frame-report") {
      o.frameReport = true;
    } else if (a == "--autopilot") {
      o.autopilot = true;
    } else if (a == "--size") {
      auto v = value("a size like 1280x720");
      if (!v) return r;
      const auto x = v->find('x');
      if (x == std::string::npos || !parseInt(std::string_view(*v).substr(0, x), 64, 16384, o.width) ||
          !parseInt(std::string_view(*v).substr(x + 1), 64, 16384, o.height)) {
        r.error = "--size: expected WIDTHxHEIGHT like 1280x720, got '" + *v + "'";
        return r;
      }
    } else if (a == "--scene") {
      auto v = value("a scene name");
      if (!v) return r;
      if (*v != "Start" && *v != "MainMenu" && *v != "InGame" && *v != "Demo" && *v != "SignInTest") {
        r.error = "--scene: expected Start, MainMenu, InGame, Demo or SignInTest, got '" + *v + "'";
        return r;
      }
      o.scene = *v;
    } else if (a == "--data-dir" || a == "--assets" || a == "--script" || a == "--screenshot") {
      auto v = value(a == "--script" || a == "--screenshot" ? "a file" : "a folder");
      if (!v) return r;
      if (v->empty()) {
        r.error = a + " needs a non-empty value";
        return r;
      }
      (a == "--data-dir" ? o.dataDir : a == "--assets" ? o.assetsDir : a == "--script" ? o.script : o.screenshot) = *v;
    } else if (a == "--render-scale") {
      auto v = value("a scale from 0.5 to 1 or 'auto'");
      if (!v) return r;
      double scale = 0;
      if (*v == "auto") {
        o.renderScale.reset();
      } else if (parseSeconds(*v, scale) && scale >= 0.5 && scale <= 1.0) {
        o.renderScale = static_cast<float>(scale);
      } else {
        r.error = "--render-scale: expected a number from 0.5 to 1 or 'auto', got '" + *v + "'";
        return r;
      }
    } else if (a == "--after") {
      auto v = value("seconds");
      if (!v) return r;
      if (!parseSeconds(*v, o.screenshotAfter)) {
        r.error = "--after: expected seconds (a number 0 or more), got '" + *v + "'";
        return r;
      }
      afterGiven = true;
    } else if (a == "--level" || a == "--truck") {
      auto v = value("a number");
      if (!v) return r;
      int n = 0;
      const bool isLevel = a == "--level";
      if (!parseInt(*v, 1, isLevel ? 15 : 10, n)) {
        r.error = a + ": expected a number from 1 to " + (isLevel ? "15" : "10") + ", got '" + *v + "'";
        return r;
      }
      (isLevel ? o.level : o.truck) = n;
    } else {
      r.error = "unknown option '" + a + "'";
      return r;
    }
  }
  if (o.windowed && o.fullscreen)
    r.error = "--windowed and --fullscreen exclude each other";
  else if (o.windowed && o.headless)
    r.error = "--windowed and --headless exclude each other";
  else if (o.script && !o.headless)
    r.error = "--script needs --headless";
  else if (o.script && o.autopilot)
    r.error = "--script and --autopilot exclude each other";
  else if (afterGiven && !o.screenshot)
    r.error = "--after needs --screenshot";
  else if (o.screenshot && o.headless)
    r.error = "--screenshot needs a window (not --headless)";
  else if (o.truck && !o.level)
    r.error = "--truck needs --level";
  return r;
}

}  // namespace hauler
