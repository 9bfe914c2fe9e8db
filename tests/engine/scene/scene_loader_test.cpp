/*
 * Writes JSON scenes and prefabs to a temporary directory, loads them and inspects the objects
 * that result. A test component registered under its own type name receives the field values, so
 * number, text, flag, vector and reference conversion are all exercised. The failure tests feed in
 * broken files and match part of the error text, which has to lead a scene author to the file,
 * object and field at fault.
 */
#include "engine/scene/scene_loader.h"

#include <gmock/gmock.h>

#include "engine/core/component_registry.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace hauler::test {
namespace {

using ::testing::HasSubstr;

// Has one field for each kind of value the tests load. awake records whether partner was already
// resolved, which can't be told afterwards because the reference would look the same by then.
struct Door : Component {
  int width = 0;
  std::string label;
  bool locked = false;
  Vec3 hinge{0};
  Ref<GameObject> partner;
  std::vector<Ref<GameObject>> panels;
  bool partnerKnownInAwake = false;
  void awake() override { partnerKnownInAwake = partner.get() != nullptr; }
};

struct Registered {
  Registered() {
    ComponentRegistry::get()
        .add<Door>("TestDoor")
        .field("width", &Door::width)
        .field("label", &Door::label)
        .field("locked", &Door::locked)
        .field("hinge", &Door::hinge)
        .field("partner", &Door::partner)
        .field("panels", &Door::panels);
  }
};
// Constructing this at namespace scope registers the type during static initialisation, before a
// test body runs. Without it the loader would reject "TestDoor" as an unknown component type.
const Registered registered;

class SceneLoaderTest : public EngineFixture {
 protected:
  // Must stay declared above loader: members are built in declaration order, and loader's
  // initialiser reads dir.path().
  TempDir dir;
  SceneLoader loader{dir.path()};
};

// Gate refers to Shed/Back, which comes later in the file and sits under an inactive parent.
// References can therefore only be resolved once the whole tree exists, inactive objects included,
// and awake has to wait until after that.
TEST_F(SceneLoaderTest, BuildsObjectsFieldsAndReferencesBeforeAnyAwake) {
  dir.write("scenes/Yard.json", R"({"objects": [
    {"name": "Gate", "tag": "Player", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [{"type": "TestDoor", "width": 4, "label": "north", "locked": true, "hinge": [0, 1, 0],
                     "partner": "Shed/Back", "panels": ["Shed", "Shed/Back"]}]},
    {"name": "Shed", "active": false, "children": [{"name": "Back"}]}
  ]})");
  loader.loadScene(*engine, "Yard");
  GameObject* gate = engine->find("Gate");
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->tag(), "Player");
  EXPECT_EQ(gate->layer(), 8);
  EXPECT_NEAR(gate->transform().eulerAngles().y, 90, 1e-3);
  auto* door = gate->getComponent<Door>();
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->width, 4);
  EXPECT_EQ(door->label, "north");
  EXPECT_TRUE(door->locked);
  EXPECT_TRUE(door->partnerKnownInAwake);
  EXPECT_EQ(door->partner->name(), "Back");
  ASSERT_EQ(door->panels.size(), 2u);
  EXPECT_EQ(door->panels[0]->name(), "Shed");
  EXPECT_EQ(engine->find("Shed"), nullptr);  // inactive
  EXPECT_NE(engine->findIncludingInactive("Shed"), nullptr);
  EXPECT_EQ(door->typeName(), "TestDoor");
}

// The scene entry's name replaces the prefab's "Door", and its children are added to the prefab's
// own, so Right ends up with both Knob and Sign. "./Knob" starts at the object holding the
// component, so each copy must point to its own knob and not to the first one built.
TEST_F(SceneLoaderTest, PrefabsAreBuiltWithOverridesAndInnerReferences) {
  dir.write("props/door.json", R"({"objects": [{"name": "Door", "children": [{"name": "Knob"}],
    "components": [{"type": "TestDoor", "width": 1, "partner": "./Knob"}]}]})");
  dir.write("scenes/Street.json", R"({"objects": [
    {"name": "Left", "prefab": "props/door.json", "position": [5, 0, 0]},
    {"name": "Right", "prefab": "props/door.json", "children": [{"name": "Sign"}]}
  ]})");
  loader.loadScene(*engine, "Street");
  GameObject* left = engine->find("Left");
  GameObject* right = engine->find("Right");
  ASSERT_TRUE(left && right);
  EXPECT_EQ(left->transform().position().x, 5);
  EXPECT_EQ(left->getComponent<Door>()->partner.get(), left->findChild("Knob"));
  EXPECT_EQ(right->getComponent<Door>()->partner.get(), right->findChild("Knob"));
  EXPECT_NE(right->findChild("Sign"), nullptr);

  // Building a prefab at run time under a parent that already has a Knob must still bind the new
  // object's own.
  GameObject& extra = loader.instantiate(*engine, "props/door.json", right);
  EXPECT_EQ(extra.parent(), right);
  EXPECT_EQ(extra.getComponent<Door>()->partner.get(), extra.findChild("Knob"));
}

TEST_F(SceneLoaderTest, BrokenFilesNameTheFileObjectAndField) {
  struct Case {
    const char* body;
    const char* expect;
  };
  // The numeric cases sit just past different limits. 1e400 is too large for a double and fails in
  // parsing, while 1e39 fits a double but not a float, whose maximum is about 3.4e38. 4294967296
  // is 2^32 and would wrap to 0 in 32 bits; 4294967297 would wrap to 1, a valid layer, so the
  // range has to be checked before narrowing.
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "TestDoor", "width": "wide"}]}]})",
       "bad.json: object 'A' field 'TestDoor.width': expected a number"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "TestDoor", "colour": 1}]}]}]})",
       "bad.json: object 'A/B' field 'TestDoor.colour': unknown field"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "unknown component type 'Nope'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestDoor", "partner": "Missing/Thing"}]}]})",
       "object 'A' field 'TestDoor.partner': no object at path 'Missing/Thing'"},
      {R"({"objects": [{"name": "A", "layer": 40}]})",
       "object 'A' field 'layer': expected a whole number from 0 to 31"},
      {R"({"objects": [{"name": "A", "position": [1, 2]}]})", "field 'position': expected [x, y, z]"},
      {R"({"objects": [{"name": "A", "colour": "red"}]})", "field 'colour': unknown object property"},
      {R"({"objects": [{"name": "A", "prefab": "none.json"}]})", "none.json: cannot be read"},
      {R"({"objects": [{"name": "A",]})", "bad.json: not valid JSON"},
      {R"({"things": []})", "bad.json: expected {\"objects\": [...]}"},
      // Numbers are checked as the type they end up in.
      {R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})", "bad.json: not usable JSON: number overflow"},
      {R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})",
       "field 'position': expected a number within the range of a float (got 1e+39)"},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestDoor", "width": 4294967296}]}]})",
       "field 'TestDoor.width': expected a whole number from -2147483648 to 2147483647 (got 4294967296)"},
      {R"({"objects": [{"name": "A", "layer": 4294967297}]})", "field 'layer': expected a whole number from 0 to 31"},
      {R"({"objects": [{"name": 7}]})", "field 'name': expected a string"},
  };
  for (const Case& c : cases) {
    dir.write("bad.json", c.body);
    try {
      loader.loadFile(*engine, "bad.json");
      ADD_FAILURE() << "no error for " << c.body;
    } catch (const SceneLoadError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.expect)) << c.body;
    }
    // A frame runs between the failure and the lookup, so the check is on what the next frame
    // finds, not on the moment of the throw.
    frames(1);
    EXPECT_EQ(engine->find("A"), nullptr) << "a failed load leaves nothing behind: " << c.body;
  }
}

// Nesting that would exhaust the stack is refused, in one file and across prefabs.
TEST_F(SceneLoaderTest, DeepNestingIsRefusedBeforeItIsWalked) {
  // Each pass opens an object and a list, so 20000 passes give about 40000 levels against the
  // limit of 64. The brackets all close again, which leaves depth as the only reason to refuse the
  // text.
  std::string deep = R"({"objects": [)";
  for (int i = 0; i < 20000; ++i) deep += R"({"name": "x", "children": [)";
  for (int i = 0; i < 20000; ++i) deep += "]}";
  dir.write("deep.json", deep + "]}");
  // A prefab whose object holds itself again under a child, through a second file.
  dir.write("p1.json", R"({"objects": [{"name": "a", "children": [{"name": "b", "prefab": "p2.json"}]}]})");
  // Each of these two files is only a few levels deep, so the limit on a single file never
  // triggers. The cycle p1, p2, p1 has no end, and needs a separate limit that counts prefabs
  // across files.
  dir.write("p2.json", R"({"objects": [{"name": "c", "children": [{"name": "d", "prefab": "p1.json"}]}]})");
  struct Case {
    const char* file;
    const char* expect;
  };
  for (const Case& c : {Case{"deep.json", "deep.json: nests lists and objects deeper than 64 levels"},
                        Case{"p1.json", "prefabs nest too deep"}}) {
    try {
      loader.loadFile(*engine, c.file);
      ADD_FAILURE() << "accepted " << c.file;
    } catch (const SceneLoadError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.expect));
    }
  }
}

}  // namespace
}  // namespace hauler::test
