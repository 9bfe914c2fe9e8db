/*
 * Feeds JSON text to the level and truck parsers and checks both the values they return and the
 * wording of the DataError they throw. Two literals, one good level and one good truck, are the
 * shared base: a test parses one into a JSON tree, changes it, dumps it back to text and hands
 * that to the parser with a file name for the messages. Because the base is valid, a refusal can
 * be put down to the one edit made. Changing a number in a literal therefore shifts expected
 * values and messages in several tests. File loading and the estimate of a careful drive's
 * duration are checked too.
 */
#include "game/world/level_description.h"

#include <gtest/gtest.h>

#include <string>

#include "game/world/truck_description.h"
#include "tests/support/temp_dir.h"

namespace hauler {
namespace {

// 200 m north, a right quarter turn of radius 40, 150 m east: 200 + 62.8 + 150 = 412.8 m.
const char* const kGoodLevel = R"({
  "number": 4, "name": "Test Run", "theme": "desert", "timeLimit": 120, "reward": 250, "roadWidth": 10,
  "route": {"origin": [5, -5], "heading": 0,
            "segments": [{"straight": 200}, {"right": 90, "radius": 40}, {"straight": 150}]},
  "start": 5, "pickup": 40, "savePoints": [150, 300], "finish": 370,
  "cargo": {"count": 3, "size": [1.5, 1, 1.5], "mass": 300},
  "passengers": 2,
  "trafficLights": [{"at": 120, "kind": "redGreen", "phaseSeconds": 6, "startRed": false}],
  "trafficLanes": [{"from": 50, "to": 350, "direction": "oncoming", "cars": 2, "speedKmh": 30}],
  "crossRoads": [{"at": 100, "length": 120, "cars": 1, "speedKmh": 25}],
  "railways": [{"at": 330, "from": "right", "trainSpeed": 20, "trainCars": 3, "triggerBefore": 110}]
})";

// Parses anew on each call, so a caller may edit its tree without spoiling the next case.
nlohmann::json goodLevel() { return nlohmann::json::parse(kGoodLevel); }

TEST(LevelDescription, ParsesEveryField) {
  const LevelDescription d = parseLevelDescription(kGoodLevel, "level04.json");
  EXPECT_EQ(d.number, 4);
  EXPECT_EQ(d.name, "Test Run");
  EXPECT_EQ(d.theme, LevelTheme::Desert);
  EXPECT_EQ(d.lighting, LevelLighting::Day);  // unless the file says night
  EXPECT_EQ(d.timeLimit, 120);
  EXPECT_EQ(d.reward, 250);
  // The file gives the origin as a pair on the ground, [5, -5]; it becomes x and z, with height 0.
  EXPECT_EQ(d.origin, Vec3(5, 0, -5));
  ASSERT_EQ(d.segments.size(), 3u);
  EXPECT_EQ(d.segments[1].turnDeg, 90);
  EXPECT_EQ(d.segments[1].radius, 40);
  EXPECT_NEAR(d.route().length(), 412.83f, 0.05f);
  EXPECT_EQ(d.savePoints, (std::vector<float>{150, 300}));
  EXPECT_EQ(d.cargo.count, 3);
  EXPECT_EQ(d.passengers, 2);
  ASSERT_EQ(d.trafficLights.size(), 1u);
  EXPECT_FALSE(d.trafficLights[0].flashing);
  EXPECT_FALSE(d.trafficLights[0].startRed);
  ASSERT_EQ(d.trafficLanes.size(), 1u);
  EXPECT_TRUE(d.trafficLanes[0].oncoming);
  ASSERT_EQ(d.crossRoads.size(), 1u);
  EXPECT_EQ(d.crossRoads[0].angleDeg, 90);  // default
  ASSERT_EQ(d.railways.size(), 1u);
  EXPECT_FALSE(d.railways[0].fromLeft);
}

// With the six keys gone the text must still parse: a DataError here would escape the test body
// and fail it.
TEST(LevelDescription, OptionalListsMayBeLeftOut) {
  nlohmann::json j = goodLevel();
  for (const char* key : {"cargo", "passengers", "trafficLights", "trafficLanes", "crossRoads", "railways"})
    j.erase(key);
  const LevelDescription d = parseLevelDescription(j.dump(), "level04.json");
  EXPECT_EQ(d.cargo.count, 0);
  EXPECT_TRUE(d.trafficLights.empty() && d.railways.empty());
}

// Each case makes one edit to a good level and gives the start of the message it must cause: file
// name, path of the field, then the complaint.
TEST(LevelDescription, BrokenFilesNameTheFileAndTheField) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; one that captures
    // would not convert.
    void (*edit)(nlohmann::json&);
    // Only the beginning of the expected text, so a case can stop before a part it doesn't want to
    // pin, as "must be between 0 and" does.
    const char* message;
  };
  // Several edits are wrong only in relation to other fields of the good level. A finish at 400
  // leaves 12.8 m of the 412.8 m road, short of 30. A pickup at 10 is 5 m after the start at 5,
  // short of 15. A triggerBefore of 300 on the railway at 330 puts the trigger at 30, before the
  // pickup at 40. The reward of 3000000000 is above what a 32-bit int holds, yet the message must
  // show it unchanged, so the range has to be checked before narrowing.
  const Case cases[] = {
      {"missing field", [](nlohmann::json& j) { j.erase("timeLimit"); }, "level04.json: timeLimit: is missing"},
      {"misspelt field", [](nlohmann::json& j) { j["rewards"] = 5; }, "level04.json: rewards: is not a known field"},
      {"wrong type", [](nlohmann::json& j) { j["reward"] = "lots"; }, "level04.json: reward: must be a whole number"},
      {"unknown theme", [](nlohmann::json& j) { j["theme"] = "jungle"; },
       "level04.json: theme: must be one of \"highway\", \"desert\" (got \"jungle\")"},
      {"unknown lighting", [](nlohmann::json& j) { j["lighting"] = "dusk"; },
       "level04.json: lighting: must be one of \"day\", \"night\" (got \"dusk\")"},
      {"unknown segment",
       [](nlohmann::json& j) {
         // The doubled braces build an object, {"curve": 5}, with no key that a segment knows.
         j["route"]["segments"][1] = {{"curve", 5}};
       },
       "level04.json: route.segments[1]: must be"},
      {"turn tighter than the road", [](nlohmann::json& j) { j["route"]["segments"][1]["radius"] = 4; },
       "level04.json: route.segments[1].radius: must be between 10 and 2000 (got 4)"},
      {"save points out of order",
       [](nlohmann::json& j) {
         j["savePoints"] = {150, 140};
       },
       "level04.json: savePoints[1]: must be more than 10 m after the previous save point (150)"},
      {"save point after the finish",
       [](nlohmann::json& j) {
         // 365 is before the finish at 370, but only by 5 m where more than 10 are required.
         j["savePoints"] = {150, 365};
       },
       "level04.json: savePoints[1]: must be more than 10 m before finish (370)"},
      {"finish past the road", [](nlohmann::json& j) { j["finish"] = 400; },
       "level04.json: finish: must leave 30 m of road after it"},
      {"pickup behind the start", [](nlohmann::json& j) { j["pickup"] = 10; },
       "level04.json: pickup: must be at least 15 m after start (5)"},
      {"place beyond the route", [](nlohmann::json& j) { j["trafficLights"][0]["at"] = 900; },
       "level04.json: trafficLights[0].at: must be between 0 and"},
      {"bad light kind", [](nlohmann::json& j) { j["trafficLights"][0]["kind"] = "blue"; },
       "level04.json: trafficLights[0].kind: must be one of"},
      {"train trigger before the pickup", [](nlohmann::json& j) { j["railways"][0]["triggerBefore"] = 300; },
       "level04.json: railways[0].triggerBefore: puts the train trigger before the pickup"},
      {"cargo size",
       [](nlohmann::json& j) {
         j["cargo"]["size"] = {1, 1};
       },
       "level04.json: cargo.size: must be a list of 3 numbers"},
      {"reward beyond an int", [](nlohmann::json& j) { j["reward"] = 3000000000u; },
       "level04.json: reward: must be between 0 and 1000000 (got 3000000000)"},
      {"time beyond a float", [](nlohmann::json& j) { j["timeLimit"] = 1e39; },
       "level04.json: timeLimit: must be a number within the range of a float"},
      {"too many segments",
       [](nlohmann::json& j) {
         j["route"]["segments"] = nlohmann::json::array();
         // 200 segments of 10 m make 2000 m, well inside the 15000 m allowed, so only the count
         // can be refused.
         for (int i = 0; i < 200; ++i) j["route"]["segments"].push_back({{"straight", 10}});
       },
       "level04.json: route.segments: holds more than 128 entries (200)"},
      {"road longer than the world",
       [](nlohmann::json& j) {
         j["route"]["segments"] = nlohmann::json::array();
         // The reverse of the case above: 100 segments are within the limit of 128, but together
         // they are 1000000 m long.
         for (int i = 0; i < 100; ++i) j["route"]["segments"].push_back({{"straight", 10000}});
       },
       "level04.json: route.segments: make a road 1000000 m long; at most 15000 m fits the world"},
      {"road far off",
       [](nlohmann::json& j) {
         // 1e7 fits a float easily, so it passes the number check and must be caught by the
         // distance from the centre.
         j["route"]["origin"] = {1e7, 0};
       },
       "level04.json: route.origin: must be within 5000 m of the world's centre"},
      {"name nested in lists", [](nlohmann::json& j) { j["name"] = {{{{"deep"}}}}; },
       "level04.json: name: must be a string (got a list of 1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::json j = goodLevel();
    c.edit(j);
    try {
      parseLevelDescription(j.dump(), "level04.json");
      // Reached only if nothing was thrown. It records the failure without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
      // rfind with position 0 can match only at the very start, which makes this a "starts with"
      // test; any other text gives npos.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

// Texts the JSON parser itself must refuse within limits: a number no double holds, and
// nesting deep enough to exhaust the stack of a reader (or of the message that shows it).
TEST(LevelDescription, TextBeyondTheParsersLimitsIsRefused) {
  // Valid on its own, and JSON allows leading spaces, so behind 2097152 of them (2u << 20) the
  // size is the only ground for refusal.
  const std::string good = goodLevel().dump();
  struct Case {
    std::string text;
    const char* message;
  };
  // The nesting limit is tried at the top level and inside a field, where 40 brackets exceed 32.
  // The same 40 brackets inside a string must not count: that text nests one deep, so it gets as
  // far as the complaint that the top level is no object.
  const Case cases[] = {
      {R"({"number": 1e400})", "level04.json: not usable JSON: number overflow"},
      {std::string(60000, '[') + std::string(60000, ']'), "level04.json: nests lists and objects deeper than 32"},
      {R"({"name": )" + std::string(40, '[') + std::string(40, ']') + "}",
       "level04.json: nests lists and objects deeper than 32"},
      {"[\"" + std::string(40, '[') + "\"]", "level04.json: (top level): must be an object"},  // brackets in a string
      {std::string(2u << 20, ' ') + good, "level04.json: is larger than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    try {
      parseLevelDescription(c.text, "level04.json");
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const DataError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

TEST(LevelDescription, FileErrors) {
  test::TempDir dir;
  // The text stops after 13 bytes, so the error is expected at byte 14, one past the end, where
  // another key should follow the comma.
  const auto bad = dir.write("levels/level02.json", "{\"number\": 2,");
  EXPECT_THROW(
      {
        try {
          loadLevelDescription(bad);
        } catch (const DataError& e) {
          // The message carries the bare file name, without the directory it was loaded from.
          EXPECT_STREQ(e.what(), "level02.json: not valid JSON at byte 14");
          // Passed on so that EXPECT_THROW sees it; swallowed here, it would count as nothing
          // thrown.
          throw;
        }
      },
      DataError);
  // No such file was written to the directory: a missing file must give the same exception type as
  // a broken one.
  EXPECT_THROW(loadLevelDescription(dir.path() / "levels/level09.json"), DataError);
  EXPECT_EQ(levelFile("data", 7), std::filesystem::path("data/levels/level07.json"));
}

TEST(LevelDescription, CarefulDriveTimeAddsRoadLightsAndCrossings) {
  nlohmann::json j = goodLevel();
  // One straight without turns, so a single speed applies. The finish at 340 leaves 60 m of road,
  // and 340 - 40 gives the 300 m driven from the pickup.
  j["route"]["segments"] = {{{"straight", 400}}};
  j["finish"] = 340;
  j["savePoints"] = {100};
  j.erase("railways");
  j.erase("crossRoads");
  j["trafficLights"].push_back({{"at", 200}, {"kind", "flashing"}});  // flashing lights cost nothing
  const LevelDescription d = parseLevelDescription(j.dump(), "t.json");
  // 300 m at 40 km/h is 27 s, plus the 2.5 s hold and one 6 s red phase.
  EXPECT_NEAR(carefulDriveSeconds(d), 27 + 2.5f + 6, 1e-3f);

  nlohmann::json curvy = goodLevel();  // pickup 40 .. finish 370 over straight, sharp turn, straight
  const LevelDescription c = parseLevelDescription(curvy.dump(), "t.json");
  // A quarter circle of radius 40: 62.8 m.
  const float arc = 40 * 3.14159265f / 2;
  // In order: the hold, 160 m of the first straight at 40 km/h (14.4 s), the sharp turn at 20 km/h
  // (11.3 s), 107.2 m of the last straight (9.6 s), one red phase, and 3 s each for the cross road
  // and the railway. Together about 49.9 s.
  const float expected = 2.5f + 160 / (40 / 3.6f) + arc / (20 / 3.6f) + (370 - 200 - arc) / (40 / 3.6f) + 6 + 3 + 3;
  EXPECT_NEAR(carefulDriveSeconds(c), expected, 0.01f);
}

// Shows both ways to write a colour, hex text and a list of three fractions. Parts and wheels
// refer to colours by their key in "colors". It leaves out "hull", "shape" and the torque detail,
// so parsing it also proves those optional.
const char* const kGoodTruck = R"({
  "name": "Tester", "price": 500,
  "colors": {"cab": "#ff8000", "dark": [0.1, 0.1, 0.1]},
  "parts": [{"name": "cab", "size": [2.4, 2.5, 2], "at": [0, 2, 2], "color": "cab"}],
  "handling": {"mass": 6000, "engineForce": 12000, "topSpeedKmh": 70, "maxSteerDeg": 32, "brakeForce": 16000},
  "wheels": {"radius": 0.5, "width": 0.4, "mountHeight": 0.8, "suspensionRest": 0.35, "suspensionStiffness": 40,
             "suspensionDamping": 4, "color": "dark",
             "axles": [{"z": 2.3, "track": 2, "steer": true}, {"z": -2, "track": 2, "steer": false}]},
  "hitch": [0, 1.2, -1.8],
  "details": {"power": "400 HP"}
})";

TEST(TruckDescription, ParsesLookAndHandling) {
  const TruckDescription t = parseTruckDescription(kGoodTruck, "truck1.json");
  EXPECT_EQ(t.name, "Tester");
  EXPECT_EQ(t.price, 500);
  ASSERT_EQ(t.parts.size(), 1u);
  // The green byte of #ff8000 is 0x80, so 128 of 255.
  EXPECT_NEAR(t.parts[0].color.g, 128 / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(t.wheels.color.r, 0.1f);
  // Each axle yields two wheels, listed axle by axle: 0 and 1 are on the steered front axle, 2 and
  // 3 on the rear.
  ASSERT_EQ(t.wheels.wheels.size(), 4u);
  // Half the track of 2 to the left, at the mount height, at the axle's z.
  EXPECT_EQ(t.wheels.wheels[0].position, Vec3(-1, 0.8f, 2.3f));
  EXPECT_TRUE(t.wheels.wheels[1].steered);
  EXPECT_FALSE(t.wheels.wheels[3].steered);
  // Engine force over mass: 12000 / 6000.
  EXPECT_FLOAT_EQ(t.powerToWeight(), 2.0f);
  EXPECT_EQ(t.details.power, "400 HP");
  EXPECT_TRUE(t.details.torque.empty());
}

TEST(TruckDescription, ReadsShapedPartsAndTheHull) {
  nlohmann::json j = nlohmann::json::parse(kGoodTruck);
  j["parts"].push_back({{"name", "tank"},
                        {"size", {0.6, 0.6, 1.4}},
                        {"at", {-1, 0.8, 0.5}},
                        {"color", "dark"},
                        {"shape", "cylinder"},
                        {"axis", "z"}});
  j["parts"].push_back({{"name", "spoiler"},
                        {"size", {2.4, 0.5, 1}},
                        {"at", {0, 3.5, 1}},
                        {"color", "cab"},
                        {"shape", "wedge"},
                        {"yaw", 180}});
  // The outermost braces make a list, here with one box in it; "hull" takes a list even for a
  // single box.
  j["hull"] = {{{"name", "cab"}, {"size", {2.4, 2.5, 2}}, {"at", {0, 2, 2}}}};
  const TruckDescription t = parseTruckDescription(j.dump(), "truck1.json");
  ASSERT_EQ(t.parts.size(), 3u);
  // The first part names no shape, so box is the default.
  EXPECT_EQ(t.parts[0].shape, PartShape::Box);
  EXPECT_EQ(t.parts[1].shape, PartShape::Cylinder);
  // The axis letter is stored as an index: x 0, y 1, z 2.
  EXPECT_EQ(t.parts[1].axis, 2);
  EXPECT_EQ(t.parts[2].shape, PartShape::Wedge);
  EXPECT_FLOAT_EQ(t.parts[2].yawDeg, 180);
  ASSERT_EQ(t.hull.size(), 1u);
  EXPECT_EQ(t.hull[0].size, Vec3(2.4f, 2.5f, 2));
}

// Works like the level cases, but the whole message must match, so these entries have to be
// complete, including the value shown in brackets.
TEST(TruckDescription, BrokenFilesNameTheField) {
  struct Case {
    void (*edit)(nlohmann::json&);
    const char* message;
  };
  const Case cases[] = {
      {[](nlohmann::json& j) { j["parts"][0]["color"] = "pink"; },
       "truck1.json: parts[0].color: names no entry of colors (\"pink\")"},
      {[](nlohmann::json& j) { j["colors"]["cab"] = "#ff80"; },
       "truck1.json: colors.cab: must be a colour \"#rrggbb\" (got \"#ff80\")"},
      {[](nlohmann::json& j) { j["wheels"]["axles"][0]["steer"] = false; },
       "truck1.json: wheels.axles: must have at least one axle with \"steer\": true"},
      {[](nlohmann::json& j) { j["handling"]["mass"] = -1; },
       "truck1.json: handling.mass: must be between 500 and 60000 (got -1)"},
      // A float of 1e39 is infinite: it would pass "> 0" and break the renderer.
      {[](nlohmann::json& j) {
         j["parts"][0]["size"] = {1e39, 1, 1};
       },
       "truck1.json: parts[0].size[0]: must be a number within the range of a float (got 1e+39)"},
      {[](nlohmann::json& j) {
         // Within a float's range, so it passes the check of the case above and meets the 30 m
         // limit instead.
         j["parts"][0]["size"] = {300, 1, 1};
       },
       "truck1.json: parts[0].size: must be at most 30 m in x, y and z"},
      // Thousands of parts would overflow the physics world.
      {[](nlohmann::json& j) {
         const nlohmann::json part = j["parts"][0];
         j["parts"] = std::vector<nlohmann::json>(16400, part);
       },
       "truck1.json: parts: holds more than 64 entries (16400)"},
      {[](nlohmann::json& j) { j["parts"][0]["shape"] = "sphere"; },
       "truck1.json: parts[0].shape: must be one of \"box\", \"cylinder\", \"wedge\" (got \"sphere\")"},
      {[](nlohmann::json& j) {
         // One zero side is enough to be refused, even though the other two are fine.
         j["hull"] = {{{"name", "cab"}, {"size", {2, 0, 2}}, {"at", {0, 2, 2}}}};
       },
       "truck1.json: hull[0].size: must be greater than 0 in x, y and z"},
      {[](nlohmann::json& j) { j["hull"] = nlohmann::json::array(); }, "truck1.json: hull: must hold at least one box"},
      {[](nlohmann::json& j) {
         j["hitch"] = {0, 0, 1e6};
       },
       "truck1.json: hitch: must be within 30 m of the truck's origin"},
  };
  for (const Case& c : cases) {
    nlohmann::json j = nlohmann::json::parse(kGoodTruck);
    c.edit(j);
    try {
      parseTruckDescription(j.dump(), "truck1.json");
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const DataError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace hauler
