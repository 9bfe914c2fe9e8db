/*
 * Turns a truck's JSON file into a TruckDescription, checking ranges and references on the way so
 * the builder can use the values as they are. parseTruckDescription() reads the colour table
 * first, since parts and wheels refer to colours by name, and passes each section to a reader of
 * its own. A broken rule is reported through fail() on the field at fault. TruckBuilder::build()
 * catches the exceptions of a failed load and reports the scene's content as broken.
 */
#include "game/world/truck_description.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/log.h"

namespace hauler {

namespace {
// A garage truck is a handful of boxes on a few axles; these bound a file made by hand.
constexpr std::size_t kMaxParts = 64;
constexpr std::size_t kMaxColors = 32;
// Each axle makes two wheels, so a truck has at most 12.
constexpr std::size_t kMaxAxles = 6;
// Also bounds how far parts, hull boxes and the hitch may lie from the truck's origin.
constexpr float kMaxPartSize = 30;

// The name, size and place every part and hull box has.
void readBox(const JsonField& p, std::string& name, Vec3& size, Vec3& center) {
  name = p["name"].string();
  size = p["size"].vec3();
  // The smallest side decides, so one flat or negative side is enough to refuse the box. A side of
  // exactly 30 m still passes the check below.
  if (std::min({size.x, size.y, size.z}) <= 0) p["size"].fail("must be greater than 0 in x, y and z");
  if (std::max({size.x, size.y, size.z}) > kMaxPartSize)
    p["size"].fail("must be at most " + toText(kMaxPartSize) + " m in x, y and z");
  center = p["at"].vec3();
  if (std::max({std::abs(center.x), std::abs(center.y), std::abs(center.z)}) > kMaxPartSize)
    p["at"].fail("must be within " + toText(kMaxPartSize) + " m of the truck's origin");
}

using ColorTable = std::map<std::string, Color, std::less<>>;

ColorTable readColors(const JsonField& field) {
  field.requireObject();
  // Counted before any colour is read, so an oversized table is refused without working through
  // it.
  if (field.value().size() > kMaxColors) field.fail("holds more than " + std::to_string(kMaxColors) + " entries");
  ColorTable colors;
  for (const auto& item : field.value().items()) colors[item.key()] = field[item.key()].color();
  return colors;
}

Color namedColor(const ColorTable& colors, const JsonField& f) {
  const std::string name = f.string();
  const auto it = colors.find(name);
  // fail() must not return: the next line dereferences the iterator, which is end() here.
  if (it == colors.end()) f.fail("names no entry of colors (\"" + name + "\")");
  return it->second;
}

TruckPart readPart(const JsonField& p, const ColorTable& colors) {
  // A misspelt optional key such as "yaww" is refused here instead of quietly leaving the default
  // in place.
  p.allowOnly({"name", "size", "at", "color", "shape", "axis", "yaw"});
  TruckPart part;
  readBox(p, part.name, part.size, part.center);
  part.color = namedColor(colors, p["color"]);
  // Shape, axis and yaw are optional; when one is left out, TruckPart's own default stands.
  if (p.has("shape")) {
    const std::string shape = p["shape"].choice({"box", "cylinder", "wedge"});
    part.shape = shape == "cylinder" ? PartShape::Cylinder : shape == "wedge" ? PartShape::Wedge : PartShape::Box;
  }
  if (p.has("axis")) {
    const std::string axis = p["axis"].choice({"x", "y", "z"});
    // Gives 0 for x, 1 for y and 2 for z, the numbers partMesh() tests when it turns a cylinder.
    // choice() has already limited the text to these three letters.
    part.axis = axis[0] - 'x';
  }
  if (p.has("yaw")) part.yawDeg = p["yaw"].number(-360, 360);
  return part;
}

std::vector<TruckPart> readParts(const JsonField& parts, const ColorTable& colors) {
  const std::size_t count = parts.size(kMaxParts);
  if (count == 0) parts.fail("must hold at least one part");
  std::vector<TruckPart> out;
  // The file's order is kept, and the builder creates the child objects in that order.
  for (std::size_t i = 0; i < count; ++i) out.push_back(readPart(parts.at(i), colors));
  return out;
}

std::vector<HullBox> readHull(const JsonField& hull) {
  const std::size_t count = hull.size(kMaxParts);
  // A truck without a hull must leave the key out. The builder takes an empty list to mean no hull
  // and puts the colliders on the chassis, cab and sleeper instead.
  if (count == 0) hull.fail("must hold at least one box");
  std::vector<HullBox> out;
  for (std::size_t i = 0; i < count; ++i) {
    const JsonField b = hull.at(i);
    b.allowOnly({"name", "size", "at"});
    HullBox box;
    readBox(b, box.name, box.size, box.center);
    out.push_back(box);
  }
  return out;
}

// vehicleSpecOf() copies these five values unchanged into the vehicle's tuning, so these ranges
// are the limits the driving model gets.
void readHandling(const JsonField& h, TruckDescription& t) {
  h.allowOnly({"mass", "engineForce", "topSpeedKmh", "maxSteerDeg", "brakeForce"});
  t.handling.mass = h["mass"].number(500, 60000);
  t.handling.engineForce = h["engineForce"].number(100, 500000);
  t.handling.topSpeedKmh = h["topSpeedKmh"].number(20, 200);
  t.handling.maxSteerDeg = h["maxSteerDeg"].number(5, 60);
  t.handling.brakeForce = h["brakeForce"].number(100, 1000000);
}

void readWheels(const JsonField& w, const ColorTable& colors, TruckDescription& t) {
  w.allowOnly({"radius", "width", "mountHeight", "suspensionRest", "suspensionStiffness", "suspensionDamping", "color",
               "axles"});
  t.wheels.radius = w["radius"].number(0.2f, 2);
  t.wheels.width = w["width"].number(0.1f, 1.5f);
  // One height serves all axles. vehicleSpecOf() averages the wheels' heights to place the centre
  // of mass 0.35 m below them, so a mount of 0.9 gives 0.55.
  const float mount = w["mountHeight"].number(0.2f, 3);
  t.wheels.suspensionRest = w["suspensionRest"].number(0.05f, 1.5f);
  t.wheels.suspensionStiffness = w["suspensionStiffness"].number(1, 500);
  // Used twice by vehicleSpecOf(): whole for relaxation and at 0.65 for compression, so 4 becomes
  // 4 and 2.6.
  t.wheels.suspensionDamping = w["suspensionDamping"].number(0.1f, 100);
  t.wheels.color = namedColor(colors, w["color"]);
  const JsonField axles = w["axles"];
  const std::size_t axleCount = axles.size(kMaxAxles);
  if (axleCount < 2) axles.fail("must hold at least 2 axles");
  bool anySteered = false;
  for (std::size_t i = 0; i < axleCount; ++i) {
    const JsonField a = axles.at(i);
    a.allowOnly({"z", "track", "steer"});
    const float z = a["z"].number(-20, 20);
    const float track = a["track"].number(0.5f, 4);
    const bool steer = a["steer"].boolean();
    anySteered = anySteered || steer;
    // Left wheel, then right: a track of 2 at z 3 with a mount of 0.9 gives (-1, 0.9, 3) and (1,
    // 0.9, 3). The order matters, as wheel objects are numbered by it: the first axle gets Wheel0
    // and Wheel1.
    t.wheels.wheels.push_back({{-track * 0.5f, mount, z}, steer});
    t.wheels.wheels.push_back({{track * 0.5f, mount, z}, steer});
  }
  // Can only be judged once all axles are read; a truck with no steered wheel could not turn.
  if (!anySteered) axles.fail("must have at least one axle with \"steer\": true");
}

TruckDetails readDetails(const JsonField& d) {
  d.allowOnly({"power", "torque", "weight", "chassis", "fuelTank"});
  // A missing detail becomes empty text rather than an error.
  auto text = [&](std::string_view key) { return d.has(key) ? d[key].string() : std::string(); };
  // Filled by position, so the order must match the members of TruckDetails. All are text, and the
  // compiler would not notice two of them swapped.
  return {text("power"), text("torque"), text("weight"), text("chassis"), text("fuelTank")};
}

}  // namespace

TruckDescription parseTruckDescription(std::string_view text, std::string_view source) {
  const nlohmann::json doc = JsonField::parse(text, source);
  const JsonField root(doc, std::string(source));
  root.allowOnly({"name", "price", "colors", "parts", "hull", "handling", "wheels", "hitch", "details"});

  TruckDescription t;
  t.source = std::string(source);
  t.name = root["name"].string();
  if (t.name.empty()) root["name"].fail("must not be empty");
  t.price = root["price"].integer(0, 10000000);
  const ColorTable colors = readColors(root["colors"]);
  t.parts = readParts(root["parts"], colors);
  // Left empty when the key is absent, which is how the builder knows to use the solid parts.
  if (root.has("hull")) t.hull = readHull(root["hull"]);
  readHandling(root["handling"], t);
  readWheels(root["wheels"], colors, t);
  t.hitch = root["hitch"].vec3();
  if (std::max({std::abs(t.hitch.x), std::abs(t.hitch.y), std::abs(t.hitch.z)}) > kMaxPartSize)
    root["hitch"].fail("must be within " + toText(kMaxPartSize) + " m of the truck's origin");
  if (root.has("details")) t.details = readDetails(root["details"]);
  return t;
}

TruckDescription loadTruckDescription(const std::filesystem::path& file) {
  // Only the file's name, without its folders, is kept as the source.
  return parseTruckDescription(readDataFile(file), file.filename().string());
}

// Index 3 gives trucks/truck3.json under dataDir. Neither the index nor the file's existence is
// checked here.
std::filesystem::path truckFile(const std::filesystem::path& dataDir, int index) {
  return dataDir / "trucks" / ("truck" + std::to_string(index) + ".json");
}

}  // namespace hauler
