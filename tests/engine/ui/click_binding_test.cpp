/*
 * Loads small JSON scenes and checks that a button's onClick list calls registered component
 * methods by name, and that a bad list fails the load with a readable reason. A static object
 * registers the component type and its methods before the tests run. The fixture writes a scene to
 * a temporary directory and loads it into the engine. A test then presses the button and reads the
 * calls that the target component recorded.
 */
#include <gmock/gmock.h>

#include "engine/core/component_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_actions.h"
#include "engine/ui/ui_components.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/temp_dir.h"

namespace hauler::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Each method adds one line with its argument to calls, so a test sees which action ran, in what
// order and with what value.
struct PageSwitcher : Component {
  std::vector<std::string> calls;
  void PauseClick() { calls.push_back("pause"); }
  void SelectLevel(int level) { calls.push_back("level " + std::to_string(level)); }
  void StringName(const std::string& name) { calls.push_back("name " + name); }
};

struct Registered {
  Registered() {
    registerUiComponents(ComponentRegistry::get());
    ComponentRegistry::get().add<PageSwitcher>("TestPageSwitcher");
    UiActions::get().add<PageSwitcher>("TestPageSwitcher", "PauseClick", &PageSwitcher::PauseClick);
    UiActions::get().add<PageSwitcher>("TestPageSwitcher", "SelectLevel", &PageSwitcher::SelectLevel);
    UiActions::get().add<PageSwitcher>("TestPageSwitcher", "StringName", &PageSwitcher::StringName);
  }
};
// Built during static initialisation, because a scene naming an unregistered action is rejected as
// soon as it is loaded.
const Registered registered;

class ClickBindingTest : public UiFixture {
 protected:
  // The text goes unescaped into the Canvas's children array, so it must be one JSON object or
  // several separated by commas.
  void load(const std::string& buttons) {
    dir.write("scene.json", R"({"objects": [
      {"name": "Manager", "components": [{"type": "TestPageSwitcher"}]},
      {"name": "UI", "components": [{"type": "Canvas"}], "children": [)" +
                                buttons + "]}]}");
    loader.loadFile(*engine, "scene.json");
  }
  // onClick is inserted as raw JSON without quotes, which lets each case supply its own list.
  static std::string button(const std::string& name, const std::string& onClick) {
    return R"({"name": ")" + name +
           R"(", "components": [
        {"type": "RectTransform", "sizeDelta": [200, 80], "anchoredPosition": [0, 0]},
        {"type": "Image", "sprite": "rounded:16", "imageType": "Sliced", "color": "#ffaa00"},
        {"type": "Button", "onClick": )" +
           onClick + "}]}";
  }
  TempDir dir;
  // Declared after dir, since its initialiser reads dir.path() and members are built in
  // declaration order.
  SceneLoader loader{dir.path()};
};

TEST_F(ClickBindingTest, SceneBindingsCallTheNamedActionWithItsArgument) {
  // An action can be named by method alone or as type and method. The number 7 reaches the int
  // parameter and gives "level 7".
  load(button("Pause", R"([{"target": "Manager", "call": "PauseClick"},
                           {"target": "Manager", "call": "TestPageSwitcher.SelectLevel", "arg": 7},
                           {"target": "Manager", "call": "StringName", "arg": "LvNext"}])"));
  GameObject* pause = engine->find("UI")->findChild("Pause");
  ASSERT_NE(pause, nullptr);
  auto* img = pause->getComponent<Image>();
  EXPECT_EQ(img->type, ImageType::Sliced);
  ASSERT_NE(img->sprite(), nullptr);
  int listened = 0;
  pause->getComponent<Button>()->onClick.addListener([&] { ++listened; });

  EXPECT_TRUE(ui->pressObject(*pause));
  EXPECT_THAT(engine->find("Manager")->getComponent<PageSwitcher>()->calls,
              ElementsAre("pause", "level 7", "name LvNext"));
  EXPECT_EQ(listened, 1) << "code listeners run after the scene bindings";
}

TEST_F(ClickBindingTest, BadBindingsAreRejectedAtLoadWithTheReason) {
  struct Case {
    std::string onClick;
    std::string message;
  };
  const Case cases[] = {
      {R"([{"target": "Manager", "call": "NoSuchThing"}])", "no UI action named 'NoSuchThing'"},
      {R"([{"target": "Manager", "call": "SelectLevel", "arg": "three"}])", "expected a whole number"},
      {R"([{"target": "Manager", "call": "PauseClick", "arg": 1}])", "takes no argument"},
      {R"([{"call": "PauseClick"}])", "\"target\" is missing"},
      {R"([{"target": "Nowhere", "call": "PauseClick"}])", "Nowhere"},
  };
  for (const Case& c : cases) {
    try {
      load(button("Broken", c.onClick));
      ADD_FAILURE() << "loaded: " << c.onClick;
    } catch (const SceneLoadError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.onClick;
      EXPECT_THAT(e.what(), HasSubstr("onClick")) << c.onClick;
    }
    // Clears whatever the refused load may have created, so the next case resolves "Manager" in an
    // empty scene.
    engine->destroyAllObjects(false);
  }
}

TEST_F(ClickBindingTest, MissingPictureFileNamesTheFile) {
  try {
    dir.write("s.json",
              R"({"objects": [{"name": "I", "components": [{"type": "Image", "sprite": "ui/missing.png"}]}]})");
    loader.loadFile(*engine, "s.json");
    ADD_FAILURE() << "loaded";
  } catch (const SceneLoadError& e) {
    EXPECT_THAT(e.what(), HasSubstr("ui/missing.png"));
  }
}

}  // namespace
}  // namespace hauler::test
