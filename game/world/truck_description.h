#pragma once
// One truck of the garage as stored in data/trucks/truckN.json: what it costs, how it looks
// (boxes of named colours) and how it drives.
//
// File format (metres, kg, newtons; positions in the truck's frame, +z forward, y up from
// the road under the truck's origin):
//   name, price (coins),
//   colors { name: "#rrggbb" | [r, g, b], ... },
//   parts [ { name, size [x, y, z], at [x, y, z], color (a key of colors),
//             shape ("box" | "cylinder" | "wedge", default box), axis ("x" | "y" | "z": a
//             cylinder's length, default y), yaw (degrees about y) } ],
//   hull [ { name, size, at } ]   (optional: the boxes the truck collides with; without it the
//                                  parts named chassis, cab and sleeper are solid),
//   handling { mass, engineForce, topSpeedKmh, maxSteerDeg, brakeForce },
//   wheels { radius, width, mountHeight, suspensionRest, suspensionStiffness, suspensionDamping,
//            color, axles [ { z, track, steer } ] },
//   hitch [x, y, z],
//   details { power, torque, weight, chassis, fuelTank }   (garage texts)
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "game/core/game_enum.h"  // kTruckCount
#include "game/world/json_reader.h"

namespace hauler {

enum class PartShape { Box, Cylinder, Wedge };

struct TruckPart {
  std::string name;
  Vec3 size{1, 1, 1};
  Vec3 center{0, 0, 0};
  Color color;
  PartShape shape = PartShape::Box;
  /// A cylinder's length runs along this axis (0 = x, 1 = y, 2 = z); its size is the box it fills.
  int axis = 1;
  float yawDeg = 0;
};

/// One box of the truck's solid shape.
struct HullBox {
  std::string name;
  Vec3 size{1, 1, 1};
  Vec3 center{0, 0, 0};
};

struct TruckWheel {
  Vec3 position{0, 0, 0};  ///< suspension mount point
  bool steered = false;
};

struct TruckHandling {
  float mass = 6000;
  float engineForce = 10000;
  float topSpeedKmh = 70;
  float maxSteerDeg = 30;
  float brakeForce = 15000;
};

struct TruckWheels {
  float radius = 0.5f;
  float width = 0.4f;
  float suspensionRest = 0.3f;
  float suspensionStiffness = 40;
  float suspensionDamping = 4;
  Color color;
  std::vector<TruckWheel> wheels;
};

/// The garage's detail lines.
struct TruckDetails {
  std::string power, torque, weight, chassis, fuelTank;
};

struct TruckDescription {
  std::string source;
  std::string name;
  int price = 0;
  std::vector<TruckPart> parts;
  std::vector<HullBox> hull;
  TruckHandling handling;
  TruckWheels wheels;
  Vec3 hitch{0, 1.2f, -2};
  TruckDetails details;

  /// Pulling power per kilogram of truck: what the garage sells as "more power".
  float powerToWeight() const { return handling.engineForce / handling.mass; }
};

/// Throws DataError naming the file and the field for bad input.
TruckDescription parseTruckDescription(std::string_view text, std::string_view source);
TruckDescription loadTruckDescription(const std::filesystem::path& file);
/// data/trucks/truckN.json below `dataDir`.
std::filesystem::path truckFile(const std::filesystem::path& dataDir, int index);

}  // namespace hauler
