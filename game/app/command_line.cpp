/*
 * Turns the argument list into Options, or into one error text that stops the parsing. Each
 * argument is tried first as a plain flag and then as an option that takes the next argument as
 * its value, with small parsers checking ranges and spellings. Rules between options are checked
 * once at the end, so the order on the command line does not matter for them. Nothing here prints
 * or exits: the caller gets the options and the error together.
 */
#include "game/app/command_line.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "engine/app/url_policy.h"
#include "sdk/ads/network_behaviour.h"

namespace hauler {
namespace {

// Takes digits only, so a sign, a space or a decimal point is refused. At most nine digits are
// allowed, which keeps the value at 999999999 or less and clear of int overflow. The result is
// written only on success; "15" goes 1, then 1 * 10 + 5.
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
  // The whole text must be used up, so "5s" fails at the s. An empty text needs its own test,
  // because strtod then stops at the terminator and looks finished. The finite test refuses "inf",
  // "nan" and numbers too large for a double, while "1e3" passes as 1000.
  if (s.empty() || *end != '\0' || !std::isfinite(v) || v < 0) return false;
  out = v;
  return true;
}

}  // namespace

// The ranges, scene names and defaults are spelled out here by hand; the limits that count are in
// the parsers below, so change both together.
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
         "  --data-dir DIR          the player's data folder: settings, log and replays\n"
         "                          (default $XDG_DATA_HOME/hauler)\n"
         "  --assets DIR            the game's data files (default: the data folder it was built with)\n"
         "  --headless              run without a window, as fast as possible at a fixed frame time\n"
         "  --script FILE           with --headless: run a scenario script (docs/scenarios.md)\n"
         "  --autopilot             drive the level by itself (in the window, or with --headless as\n"
         "                          fast as possible) and print a result line when the attempt ends\n"
         "  --level N               start level N (1-15) directly, in testing mode\n"
         "  --truck I               with --level: use truck I (1-10)\n"
         "  --scene NAME            start in that scene (Start, MainMenu, InGame, Demo, or\n"
         "                          SignInTest: the game-services sign-in panel, MenuSample: the\n"
         "                          framework's sample menu)\n"
         "  --replay FILE           play a recorded attempt (from replays/ in the data folder) headless\n"
         "                          and print its result line\n"
         "  --screenshot FILE       save a PNG of the window after --after seconds of game time, then quit\n"
         "  --after SECONDS         when to take the screenshot (default 1)\n"
         "  --offline               behave as if there were no network\n"
         "  --config-url URL        the remote configuration server (http or https), for this run;\n"
         "                          the settings key \"ConfigServerUrl\" holds the lasting choice\n"
         "  --ads LIST              how the ad network stand-ins behave, on top of data/ads.json:\n"
         "                          NETWORK:KEY=VALUE items joined by commas, NETWORK 1-3, KEY fill (0-1),\n"
         "                          load or video (seconds) or failure (none, never-loads, fails-to-show,\n"
         "                          closes-at-once); e.g. --ads 2:fill=0,3:failure=fails-to-show\n"
         "  --frame-report          print the median and 99th-percentile frame time and the peak\n"
         "                          memory after quitting\n"
         "  --pass-report           the frame report with each render pass's median time; waits for\n"
         "                          the GL side after every pass, so frames are slower than in play\n"
         "  --render-scale S        draw the 3D view at S (0.5 to 1) of the window's resolution, or\n"
         "                          'auto' (the default): lower it while frames are slow\n"
         "\n"
         "exit codes: 0 done, 1 a run that failed (a scenario error, a level not completed, a replay that\n"
         "cannot be played or ends otherwise than recorded), 2 bad command line\n";
}

namespace {

// Walks the arguments; each option handler reads its value through next().
class ArgumentReader {
 public:
  // The index starts on the program name and is raised before each read, so the first option read
  // is argv[1].
  ArgumentReader(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}
  bool more() const { return i_ + 1 < argc_; }
  // Call only after more() has returned true, as there is no bounds check here.
  std::string option() { return argv_[++i_]; }
  /// The value after the current option, or empty with the error set.
  std::optional<std::string> value(const std::string& option, const char* what, std::string& error) {
    // Only the end of the list counts as a missing value. The next argument is taken whatever it
    // looks like, so "--data-dir --headless" names a folder called "--headless".
    if (i_ + 1 >= argc_) {
      error = option + " needs " + what;
      return std::nullopt;
    }
    return std::string(argv_[++i_]);
  }

 private:
  int argc_;
  const char* const* argv_;
  int i_ = 0;
};

// Holds what Options cannot tell: screenshotAfter has a default, so its value does not show
// whether --after was given.
struct Flags {
  bool afterGiven = false;
};

// False means only that this is no plain flag; the caller then tries the options with a value. A
// pass report switches on the frame report as well, because it is printed as part of it.
bool parseFlag(const std::string& a, Options& o) {
  if (a == "--help" || a == "-h")
    o.help = true;
  else if (a == "--windowed")
    o.windowed = true;
  else if (a == "--fullscreen")
    o.fullscreen = true;
  else if (a == "--headless")
    o.headless = true;
  else if (a == "--offline")
    o.offline = true;
  else if (a == "--frame-report")
    o.frameReport = true;
  else if (a == "--pass-report")
    o.frameReport = o.passReport = true;
  else if (a == "--autopilot")
    o.autopilot = true;
  else
    return false;
  return true;
}

std::string parseSize(const std::string& v, Options& o) {
  // Splits at the first x: in "1280x720" it is at index 4, giving "1280" and "720". A second x
  // ends up in the height and is refused as a non-digit. Each side must be from 64 to 16384.
  const auto x = v.find('x');
  if (x == std::string::npos || !parseInt(std::string_view(v).substr(0, x), 64, 16384, o.width) ||
      !parseInt(std::string_view(v).substr(x + 1), 64, 16384, o.height))
    return "--size: expected WIDTHxHEIGHT like 1280x720, got '" + v + "'";
  return {};
}

std::string parseScene(const std::string& v, Options& o) {
  if (v != "Start" && v != "MainMenu" && v != "InGame" && v != "Demo" && v != "SignInTest" && v != "MenuSample")
    return "--scene: expected Start, MainMenu, InGame, Demo, SignInTest or MenuSample, got '" + v + "'";
  o.scene = v;
  return {};
}

std::string parseRenderScale(const std::string& v, Options& o) {
  // parseSeconds() serves here as a parser for any number from 0 up, and the range is narrowed
  // afterwards. The word auto clears a scale given earlier, so the last --render-scale wins.
  double scale = 0;
  if (v == "auto")
    o.renderScale.reset();
  else if (parseSeconds(v, scale) && scale >= 0.5 && scale <= 1.0)
    o.renderScale = static_cast<float>(scale);
  else
    return "--render-scale: expected a number from 0.5 to 1 or 'auto', got '" + v + "'";
  return {};
}

// The option's name picks the upper limit, the error text and the field: 12 is accepted for
// --level but not for --truck.
std::string parseLevelOrTruck(const std::string& a, const std::string& v, Options& o) {
  const bool isLevel = a == "--level";
  int n = 0;
  if (!parseInt(v, 1, isLevel ? 15 : 10, n))
    return a + ": expected a number from 1 to " + (isLevel ? "15" : "10") + ", got '" + v + "'";
  (isLevel ? o.level : o.truck) = n;
  return {};
}

// Returns the field to fill, inside the caller's Options, so that every path option shares one
// branch. Null means the option takes no path.
std::optional<std::string>* pathOption(const std::string& a, Options& o) {
  if (a == "--data-dir") return &o.dataDir;
  if (a == "--assets") return &o.assetsDir;
  if (a == "--script") return &o.script;
  if (a == "--screenshot") return &o.screenshot;
  if (a == "--replay") return &o.replay;
  return nullptr;
}

/// Options that take a value; false when `a` is none of them.
bool parseValueOption(const std::string& a, ArgumentReader& args, Options& o, Flags& flags, std::string& error) {
  // Affects only the wording of the message for a missing value.
  const bool isFile = a == "--script" || a == "--screenshot" || a == "--replay";
  std::optional<std::string>* path = pathOption(a, o);
  // This text also serves as the test for a known option: null means unknown. A new option needs
  // an entry here and a branch below; with the entry alone it would fall through to
  // parseLevelOrTruck().
  const char* what = path                               ? (isFile ? "a file" : "a folder")
                     : a == "--size"                    ? "a size like 1280x720"
                     : a == "--scene"                   ? "a scene name"
                     : a == "--render-scale"            ? "a scale from 0.5 to 1 or 'auto'"
                     : a == "--after"                   ? "seconds"
                     : a == "--level" || a == "--truck" ? "a number"
                     : a == "--ads"                     ? "a list like 2:fill=0.5,3:failure=never-loads"
                     : a == "--config-url"              ? "an http or https address"
                                                        : nullptr;
  if (!what) return false;
  const auto v = args.value(a, what, error);
  // True although the value is missing: the option was recognised and the error is already set.
  // False would make the caller replace it with "unknown option".
  if (!v) return true;
  if (path) {
    if (v->empty())
      error = a + " needs a non-empty value";
    else
      *path = *v;
  } else if (a == "--size") {
    error = parseSize(*v, o);
  } else if (a == "--scene") {
    error = parseScene(*v, o);
  } else if (a == "--render-scale") {
    error = parseRenderScale(*v, o);
  } else if (a == "--config-url") {
    if (classifyUrl(*v) == UrlAction::Open)
      o.configUrl = *v;
    else
      error = "--config-url: expected an http or https address like http://127.0.0.1:8080, got '" + *v + "'";
  } else if (a == "--ads") {
    // The list is applied to a throwaway object just to find mistakes. The text itself is what
    // gets stored, and a later --ads replaces an earlier one.
    ads::AdNetworkSettings check;
    if (check.applyOption(*v, error)) o.ads = *v;
  } else if (a == "--after") {
    if (!parseSeconds(*v, o.screenshotAfter))
      error = "--after: expected seconds (a number 0 or more), got '" + *v + "'";
    flags.afterGiven = true;
  } else {
    error = parseLevelOrTruck(a, *v, o);
  }
  return true;
}

// Returns the first broken rule, or an empty text. It has to run after all arguments are read,
// since "--truck 2 --level 3" is valid although the truck comes first.
std::string conflicts(const Options& o, const Flags& flags) {
  if (o.windowed && o.fullscreen) return "--windowed and --fullscreen exclude each other";
  if (o.windowed && o.headless) return "--windowed and --headless exclude each other";
  if (o.script && !o.headless) return "--script needs --headless";
  if (o.script && o.autopilot) return "--script and --autopilot exclude each other";
  if (flags.afterGiven && !o.screenshot) return "--after needs --screenshot";
  if (o.screenshot && o.headless) return "--screenshot needs a window (not --headless)";
  if (o.truck && !o.level) return "--truck needs --level";
  // A replay brings its own level, truck and input, so options that choose or drive an attempt are
  // refused. --headless is allowed with it but not required.
  if (o.replay && (o.script || o.autopilot || o.level || o.scene || o.screenshot))
    return "--replay plays a recorded attempt as it was: it takes no --script, --autopilot, --level, --scene or "
           "--screenshot";
  // Help is let through, so "--headless --help" is not an error.
  if (o.headless && !o.script && !o.autopilot && !o.replay && !o.help)
    return "--headless needs something to run: --script FILE, --autopilot or --replay FILE";
  return {};
}

}  // namespace

ParseResult parseCommandLine(int argc, const char* const* argv) {
  ParseResult r;
  Flags flags;
  ArgumentReader args(argc, argv);
  // Stops at the first error, so the message is about the earliest bad argument and the options
  // may be only partly filled.
  while (args.more() && r.error.empty()) {
    const std::string a = args.option();
    // The flag test goes first and ends the check when it matches. Only parseValueOption() reads a
    // further argument, so a flag never swallows the one after it.
    if (!parseFlag(a, r.options) && !parseValueOption(a, args, r.options, flags, r.error))
      r.error = "unknown option '" + a + "'";
  }
  // Skipped after a parse error, which would otherwise be overwritten, even by an empty text that
  // looks like success.
  if (r.error.empty()) r.error = conflicts(r.options, flags);
  return r;
}

}  // namespace hauler
