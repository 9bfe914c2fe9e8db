/*
 * Saves a recorded attempt as lines of text and parses such a file back into a Replay. The writer
 * and the reader mirror each other, so a change to the order or form of a field on one side has to
 * be made on the other. Events and actions live in two flat lists, and a frame owns a run of each
 * through a first index and a count. The file holds no indexes; the reader rebuilds them from the
 * order of the lines. The build id is separate from this and comes from hashing the running
 * executable.
 */
#include "engine/runner/replay.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace hauler {
namespace {

constexpr const char* kMagic = "hauler-replay 1";

// "%a" writes the exact binary value, and strtod in parseNumber reads it back unchanged. A float
// argument widens to double without loss, so positions survive the round trip too.
std::string hex(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%a", v);
  return buf;
}

const char* actionName(ReplayAction::Kind k) {
  switch (k) {
    case ReplayAction::Kind::Press:
      return "press";
    case ReplayAction::Kind::PointerDown:
      return "down";
    case ReplayAction::Kind::PointerUp:
      return "up";
    case ReplayAction::Kind::Tap:
      return "tap";
    case ReplayAction::Kind::Teleport:
      return "teleport";
  }
  return "press";
}

// The eight fields stand in the order in which readEvent takes them; they carry no names, so
// swapping two would be read back as wrong values.
void writeEvent(std::ostream& out, const InputSystem::Event& e) {
  out << "e " << static_cast<int>(e.kind) << ' ' << static_cast<int>(e.source) << ' ' << e.sourceId << ' '
      << hex(e.position.x) << ' ' << hex(e.position.y) << ' ' << e.code << ' ' << (e.down ? 1 : 0) << ' '
      << hex(e.value) << '\n';
}

void writeAction(std::ostream& out, const ReplayAction& a) {
  out << "a " << actionName(a.kind);
  // A tap is stored by its coordinates, the other kinds by the path of their object.
  if (a.kind == ReplayAction::Kind::Tap)
    out << ' ' << hex(a.position.x) << ' ' << hex(a.position.y);
  else
    out << ' ' << a.path;
  // A tab parts the two paths because a path may contain spaces. The first path must not hold a
  // tab itself, as readAction splits at the first one.
  if (a.kind == ReplayAction::Kind::Teleport) out << '\t' << a.target;
  out << '\n';
}

// Reads one file line by line, with the line number for errors.
class LineReader {
 public:
  // Keeps a reference to the stream, which must outlive the reader; the path is the reader's own.
  LineReader(std::istream& in, std::filesystem::path file) : in_(in), file_(std::move(file)) {}

  bool next() {
    if (!std::getline(in_, line_)) return false;
    // Counted after a successful read, so the first line is number 1 and fail() names the line
    // just read.
    ++number_;
    return true;
  }
  const std::string& line() const { return line_; }
  [[noreturn]] void fail(const std::string& what) const {
    throw ReplayError("replay " + file_.string() + " line " + std::to_string(number_) + ": " + what);
  }
  /// The text after "<key> " on the current line; fails when the line is another key.
  std::string value(const std::string& key) const {
    // rfind with position 0 tests only the start of the line. The space belongs to the key: "level
    // 3" gives "3" for "level", while a bare "level" fails.
    if (line_.rfind(key + ' ', 0) != 0) fail("expected '" + key + " ...', got '" + line_.substr(0, 60) + "'");
    return line_.substr(key.size() + 1);
  }
  const std::filesystem::path& file() const { return file_; }

 private:
  std::istream& in_;
  std::filesystem::path file_;
  std::string line_;
  int number_ = 0;
};

// Takes one word and leaves the rest in the stream, so repeated calls walk through a line with
// several numbers.
double parseNumber(const LineReader& r, std::istringstream& in) {
  std::string word;
  if (!(in >> word)) r.fail("a number is missing");
  char* end = nullptr;
  const double v = std::strtod(word.c_str(), &end);
  // The whole word must be used up: for "12x" strtod stops at the x and the line is refused.
  if (end != word.c_str() + word.size()) r.fail("'" + word + "' is not a number");
  return v;
}

long parseInteger(const LineReader& r, std::istringstream& in) {
  const double v = parseNumber(r, in);
  // The cast drops the fraction, so 5.5 becomes 5, differs from the original and fails.
  if (v != static_cast<double>(static_cast<long>(v))) r.fail("expected a whole number");
  return static_cast<long>(v);
}

// Reads the header in its one fixed order; the calls below must follow the order in which
// writeReplay prints the fields.
void readHeader(LineReader& r, Replay& out) {
  const auto field = [&r](const std::string& key) {
    // Moves on before reading, since the magic line is still the current one when the header
    // starts.
    if (!r.next()) throw ReplayError("replay " + r.file().string() + " is truncated: its header ends early");
    return r.value(key);
  };
  out.build = field("build");
  const auto integer = [&](const std::string& key) {
    std::istringstream in(field(key));
    return parseInteger(r, in);
  };
  out.level = static_cast<int>(integer("level"));
  out.truck = static_cast<int>(integer("truck"));
  out.autopilot = integer("autopilot") != 0;
  std::istringstream clock(field("clock"));
  out.clock.time = parseNumber(r, clock);
  out.clock.unscaledTime = parseNumber(r, clock);
  out.clock.timeScale = parseNumber(r, clock);
  out.clock.fixedAccumulator = parseNumber(r, clock);
  out.clock.frameCount = parseInteger(r, clock);
  std::istringstream screen(field("screen"));
  out.screenWidth = static_cast<int>(parseInteger(r, screen));
  out.screenHeight = static_cast<int>(parseInteger(r, screen));
  // The settings take the rest of their line as it stands, so the JSON must be written without
  // line breaks.
  out.settings = field("settings");
}

void readEvent(const LineReader& r, Replay& out) {
  std::istringstream in(r.value("e"));
  InputSystem::Event e{};
  const long kind = parseInteger(r, in);
  const long source = parseInteger(r, in);
  // Both numbers are checked before they become enum values. A new enumerator numbered above these
  // two bounds would be refused until the bound moves with it.
  if (kind < 0 || kind > static_cast<long>(InputSystem::EventKind::FocusLost)) r.fail("unknown input event kind");
  if (source < 0 || source > static_cast<long>(InputSystem::Source::Injected)) r.fail("unknown input source");
  e.kind = static_cast<InputSystem::EventKind>(kind);
  e.source = static_cast<InputSystem::Source>(source);
  e.sourceId = parseInteger(r, in);
  e.position.x = static_cast<float>(parseNumber(r, in));
  e.position.y = static_cast<float>(parseNumber(r, in));
  e.code = static_cast<int>(parseInteger(r, in));
  e.down = parseInteger(r, in) != 0;
  e.value = static_cast<float>(parseNumber(r, in));
  out.events.push_back(e);
}

void readAction(const LineReader& r, Replay& out) {
  const std::string rest = r.value("a");
  // Only the first space separates, so a path keeps its own spaces: "teleport Big Crate", a tab
  // and "Yard" give the kind "teleport", the path "Big Crate" and the target "Yard".
  const auto space = rest.find(' ');
  const std::string kind = rest.substr(0, space);
  const std::string args = space == std::string::npos ? "" : rest.substr(space + 1);
  ReplayAction a;
  if (kind == "tap") {
    std::istringstream in(args);
    a.kind = ReplayAction::Kind::Tap;
    a.position.x = static_cast<float>(parseNumber(r, in));
    a.position.y = static_cast<float>(parseNumber(r, in));
  } else if (kind == "teleport") {
    const auto tab = args.find('\t');
    if (tab == std::string::npos) r.fail("a teleport needs two objects");
    a.kind = ReplayAction::Kind::Teleport;
    a.path = args.substr(0, tab);
    a.target = args.substr(tab + 1);
  } else if (kind == "press" || kind == "down" || kind == "up") {
    a.kind = kind == "press"  ? ReplayAction::Kind::Press
             : kind == "down" ? ReplayAction::Kind::PointerDown
                              : ReplayAction::Kind::PointerUp;
    a.path = args;
  } else {
    r.fail("unknown action '" + kind + "'");
  }
  // A tap has no path, so it is exempt.
  if (a.kind != ReplayAction::Kind::Tap && a.path.empty()) r.fail("the action names no object");
  out.actions.push_back(std::move(a));
}

void readFrame(const LineReader& r, Replay& out) {
  std::istringstream in(r.value("f"));
  ReplayFrame f;
  f.dt = parseNumber(r, in);
  // Written as a negated comparison so that NaN, which compares false with everything, is refused
  // too.
  if (!(f.dt >= 0) || f.dt > 60) r.fail("a frame time must be between 0 and 60 s");
  // Blanks are skipped first, so a trailing space is not taken for the start of a screen size.
  if (in >> std::ws; !in.eof()) {  // the window changed size before this frame
    f.screenWidth = static_cast<int>(parseInteger(r, in));
    f.screenHeight = static_cast<int>(parseInteger(r, in));
  }
  // The frame's input starts where the lists end now. With 5 events read so far and 2 more to
  // follow, it gets firstEvent 5 and, later, eventCount 2.
  f.firstEvent = static_cast<std::uint32_t>(out.events.size());
  f.firstAction = static_cast<std::uint32_t>(out.actions.size());
  out.frames.push_back(f);
}

}  // namespace

void writeReplay(const Replay& replay, const std::filesystem::path& file) {
  std::filesystem::path temporary = file;
  // The temporary file sits beside the final one, so the rename stays within one directory.
  temporary += ".part";
  {
    // The stream lives in a block of its own so that it is closed before the file is renamed.
    std::ofstream out(temporary, std::ios::trunc);
    if (!out) throw ReplayError("cannot write the replay " + temporary.string());
    const ClockState& c = replay.clock;
    out << kMagic << '\n'
        << "build " << replay.build << '\n'
        << "level " << replay.level << '\n'
        << "truck " << replay.truck << '\n'
        << "autopilot " << (replay.autopilot ? 1 : 0) << '\n'
        << "clock " << hex(c.time) << ' ' << hex(c.unscaledTime) << ' ' << hex(c.timeScale) << ' '
        << hex(c.fixedAccumulator) << ' ' << c.frameCount << '\n'
        << "screen " << replay.screenWidth << ' ' << replay.screenHeight << '\n'
        << "settings " << replay.settings << '\n';
    for (const ReplayFrame& f : replay.frames) {
      out << "f " << hex(f.dt);
      // The size is left out when unchanged; readFrame then keeps the zeros that mean the same.
      if (f.screenWidth > 0) out << ' ' << f.screenWidth << ' ' << f.screenHeight;
      out << '\n';
      // Actions go out before events. Their order relative to each other within a frame is not
      // part of the Replay; the order inside each list is kept.
      for (std::uint32_t i = 0; i < f.actionCount; ++i) writeAction(out, replay.actions[f.firstAction + i]);
      for (std::uint32_t i = 0; i < f.eventCount; ++i) writeEvent(out, replay.events[f.firstEvent + i]);
    }
    out << "result " << replay.result << '\n' << "end " << replay.frames.size() << '\n';
    // A failed stream stays failed, so this one check covers the writes above, and flushing brings
    // out errors still hidden in the buffer.
    if (!out.flush()) throw ReplayError("cannot write the replay " + temporary.string());
  }
  std::error_code ec;
  std::filesystem::rename(temporary, file, ec);
  if (ec) throw ReplayError("cannot write the replay " + file.string() + ": " + ec.message());
}

Replay readReplay(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw ReplayError("cannot open the replay " + file.string());
  LineReader r(in, file);
  if (!r.next() || r.line() != kMagic)
    throw ReplayError(file.string() + " is not a replay (its first line is not '" + kMagic + "')");
  Replay out;
  readHeader(r, out);
  bool ended = false;
  // Stops at the end line, so whatever follows it is not read.
  while (!ended && r.next()) {
    const std::string& line = r.line();
    if (line.rfind("f ", 0) == 0) {
      readFrame(r, out);
    } else if (line.rfind("e ", 0) == 0 || line.rfind("a ", 0) == 0) {
      // The code below attaches input to frames.back(), which needs a frame to exist.
      if (out.frames.empty()) r.fail("input before the first frame");
      line[0] == 'e' ? readEvent(r, out) : readAction(r, out);
      ReplayFrame& f = out.frames.back();
      // Recomputed after each input line. The runs stay contiguous because new input belongs to
      // the latest frame, whose first indexes were set when its line was read.
      f.eventCount = static_cast<std::uint32_t>(out.events.size()) - f.firstEvent;
      f.actionCount = static_cast<std::uint32_t>(out.actions.size()) - f.firstAction;
    } else if (line.rfind("result ", 0) == 0) {
      out.result = r.value("result");
    } else if (line.rfind("end ", 0) == 0) {
      std::istringstream count(r.value("end"));
      if (parseInteger(r, count) != static_cast<long>(out.frames.size()))
        r.fail("the end line counts another number of frames than the file holds");
      ended = true;
    } else {
      r.fail("unknown line '" + line.substr(0, 60) + "'");
    }
  }
  if (!ended)
    throw ReplayError("replay " + file.string() + " is truncated: it stops after " + std::to_string(out.frames.size()) +
                      " frames, without its end line");
  // A result line with nothing after the key counts as missing.
  if (out.result.empty()) throw ReplayError("replay " + file.string() + " has no result line");
  return out;
}

const std::string& currentBuildId() {
  // Computed once, on the first call; later calls return the same string.
  static const std::string id = [] {
    std::ifstream exe("/proc/self/exe", std::ios::binary);
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a over the executable
    char buf[1 << 16];
    // The last block is usually short: read() then reports failure although gcount() is above
    // zero, and those bytes must still be hashed. A file of 100000 bytes gives 65536, then 34464,
    // then 0, which ends the loop.
    while (exe.read(buf, sizeof buf) || exe.gcount() > 0) {
      const auto n = static_cast<std::size_t>(exe.gcount());
      // The cast to unsigned char keeps bytes above 127 from being sign-extended into the upper
      // bits of the hash.
      for (std::size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(buf[i])) * 1099511628211ull;
    }
    // Sixteen hex digits and the terminating zero.
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, h);
    return std::string(text);
  }();
  return id;
}

}  // namespace hauler
