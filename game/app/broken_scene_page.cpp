/*
 * Builds a small scene as a JSON document in memory and hands it to the scene loader, so the page
 * needs no scene file of its own. The document names a component and a click action that
 * registerBrokenScenePage() has to register before the page is shown. Whether the failed scene was
 * the menu decides both the button's text and its target, and the click handler later reads that
 * target back from the component.
 */
#include "game/app/broken_scene_page.h"

#include <nlohmann/json.hpp>

#include "engine/app/app_services.h"
#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/ui_actions.h"

namespace hauler {
namespace {

using nlohmann::json;

constexpr const char* kMenuScene = "MainMenu";

json rect(json anchorMin, json anchorMax, json sizeDelta, json position) {
  // In nlohmann's brace lists, a list made up only of pairs that start with a string becomes an
  // object, and anything else becomes an array. Adding or dropping a brace level therefore changes
  // the kind of value.
  return {{"type", "RectTransform"},
          {"anchorMin", std::move(anchorMin)},
          {"anchorMax", std::move(anchorMax)},
          {"sizeDelta", std::move(sizeDelta)},
          {"anchoredPosition", std::move(position)}};
}

json label(const std::string& name, const std::string& text, int size, const char* color, json rectTransform) {
  return {{"name", name},
          {"components",
           {std::move(rectTransform),
            {{"type", "Text"},
             {"text", text},
             {"fontSize", size},
             {"alignment", "MiddleCenter"},
             {"wrap", true},
             {"color", color},
             {"raycastTarget", false}}}}};
}

// The parts are built from the inside out, as each is moved into its parent: button, card, then
// canvas. With backToMenu false the button says QUIT and backScene is empty, and the two must
// agree.
json page(const std::string& message, bool backToMenu) {
  // The click target is the name of the object that holds the BrokenScenePage component below;
  // renaming one without the other disconnects the button.
  json button = {
      {"name", "Back"},
      {"components",
       {rect({0.5, 0}, {0.5, 0}, {360, 100}, {0, 90}),
        {{"type", "Image"}, {"sprite", "rounded:30"}, {"imageType", "Sliced"}, {"color", "#38b24a"}},
        {{"type", "Button"}, {"onClick", {{{"target", "BrokenScene"}, {"call", "BrokenScenePage.BackClick"}}}}}}},
      {"children",
       {label("Label", backToMenu ? "BACK TO MENU" : "QUIT", 44, "#ffffff", rect({0, 0}, {1, 1}, {0, 0}, {0, 0}))}}};
  json card = {
      {"name", "Card"},
      {"components",
       {rect({0.5, 0.5}, {0.5, 0.5}, {900, 520}, {0, 0}),
        {{"type", "Image"}, {"sprite", "rounded:34"}, {"imageType", "Sliced"}, {"color", "#1b2a40"}}}},
      {"children",
       {label("Title", "THIS CANNOT BE PLAYED", 56, "#ffc933", rect({0, 1}, {1, 1}, {0, 110}, {0, -70})),
        label("Message", message, 24, "#ffffff", rect({0, 0.5}, {1, 0.5}, {-80, 200}, {0, 20})), std::move(button)}}};
  return {
      {"objects",
       {{{"name", "Camera"}, {"components", {{{"type", "Camera"}, {"clearFlags", 1}, {"backgroundColor", "#0d1522"}}}}},
        {{"name", "BrokenScene"},
         {"components", {{{"type", "BrokenScenePage"}, {"backScene", backToMenu ? kMenuScene : ""}}}}},
        {{"name", "Canvas"},
         {"components", {{{"type", "Canvas"}, {"referenceResolution", {1280, 720}}}, {{"type", "RectTransform"}}}},
         {"children", {std::move(card)}}}}}};
}

}  // namespace

// A named scene is loaded and nothing more happens; an empty name asks the app services to quit,
// or does nothing when there are none.
void BrokenScenePage::BackClick() {
  if (!backScene.empty()) {
    engine().scenes().loadScene(backScene);
    return;
  }
  if (auto* services = engine().get<AppServices>()) services->quit();
}

// These strings are the ones page() writes into its document as component type, field and call, so
// they have to change together.
void registerBrokenScenePage(ComponentRegistry& registry, UiActions& actions) {
  registry.add<BrokenScenePage>("BrokenScenePage").field("backScene", &BrokenScenePage::backScene);
  actions.add<BrokenScenePage>("BrokenScenePage", "BackClick", &BrokenScenePage::BackClick);
}

// A message of up to 400 bytes is shown whole; one of 401 keeps its first 397 and gains three
// dots, 400 in all.
void showBrokenScenePage(Engine& engine, const std::filesystem::path& assetsDir, const std::string& failedScene,
                         const std::string& message) {
  // A long message (a whole path and field) is cut so the page stays readable; the log has it all.
  std::string shown = message.size() > 400 ? message.substr(0, 397) + "..." : message;
  // Only a failure of the menu itself gives the quit button, since going back would load the scene
  // that has just failed.
  SceneLoader(assetsDir).loadDocument(engine, page(shown, failedScene != kMenuScene), "(error page)");
}

}  // namespace hauler
