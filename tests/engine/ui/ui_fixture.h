#pragma once
// A headless engine with input and UI, and helpers that build small UI trees.
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "tests/support/engine_fixture.h"

namespace hauler::test {

class UiFixture : public EngineFixture {
 protected:
  UiFixture() {
    input = &engine->addSubsystem<InputSystem>();
    ui = &engine->addSubsystem<UiSystem>(*engine);
    ui->setScreenSize(1280, 720);
    canvasObject = &engine->createObject("Canvas");
    canvas = &canvasObject->addComponent<Canvas>();
  }

  /// An element with a RectTransform anchored at one point of its parent.
  GameObject& element(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 size, Vec2 position = {0, 0}) {
    GameObject& o = engine->createObject(name, parent ? parent : canvasObject);
    o.addComponent<RectTransform>().anchorAt(anchor, size, position);
    return o;
  }
  /// A button with an image, centred at `position` from the canvas centre.
  Button& button(const std::string& name, Vec2 position, Vec2 size = {200, 100}, GameObject* parent = nullptr) {
    GameObject& o = element(name, parent, {0.5f, 0.5f}, size, position);
    o.addComponent<Image>();
    return o.addComponent<Button>();
  }

  InputSystem* input = nullptr;
  UiSystem* ui = nullptr;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace hauler::test
