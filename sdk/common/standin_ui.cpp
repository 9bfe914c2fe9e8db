/*
 * Builds hidden dialogs out of engine UI objects, from the screen-wide overlay inwards. An overlay
 * carries the canvas and backdrop, a card sits in its middle, and boxes, labels and buttons fill
 * the card, each placed by its centre. The functions keep no state: the objects belong to the
 * engine, and callers get plain references to show, hide or update. Nothing here closes a dialog,
 * so the click handlers passed in must do that.
 */
#include "sdk/common/standin_ui.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace hauler::standin {
namespace {

// Null when there is no UI system or no name; box() hands that null to its image.
std::shared_ptr<Sprite> spriteNamed(Engine& engine, const char* name) {
  auto* ui = engine.get<UiSystem>();
  return ui && name ? ui->sprite(name) : nullptr;
}

}  // namespace

// The middle pivot is what makes `centre` mean the centre of the rectangle and not a corner or an
// edge.
void centredAt(RectTransform& rect, Vec2 anchor, Vec2 size, Vec2 centre) {
  rect.anchorAt(anchor, size, centre);
  rect.pivot = {0.5f, 0.5f};
}

GameObject& overlay(Engine& engine, const std::string& name, int sortingOrder) {
  GameObject& root = engine.createObject(name);
  engine.markPersistent(root);
  auto& canvas = root.addComponent<Canvas>();
  canvas.sortingOrder = sortingOrder;
  root.addComponent<RectTransform>().stretchToParent();
  GameObject& dim = engine.createObject("Dim", &root);
  dim.addComponent<RectTransform>().stretchToParent();
  // The backdrop takes every tap, so the game underneath cannot be played through the dialog.
  dim.addComponent<Image>().setColor({0.02f, 0.03f, 0.06f, 0.6f});
  // Starts hidden, so the caller can finish the content first and activate the root when it is
  // needed.
  root.setActive(false);
  return root;
}

GameObject& box(Engine& engine, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 size, Vec2 position,
                Color color, const char* sprite) {
  GameObject& o = engine.createObject(name, &parent);
  centredAt(o.addComponent<RectTransform>(), anchor, size, position);
  auto& image = o.addComponent<Image>();
  image.setSprite(spriteNamed(engine, sprite));
  // Sliced drawing keeps the rounded corners in shape while the box stretches to its size.
  image.type = ImageType::Sliced;
  image.setColor(color);
  return o;
}

Text& label(Engine& engine, GameObject& parent, const std::string& text, int fontSize, Vec2 anchor, Vec2 size,
            Vec2 position, Color color, TextAnchor alignment) {
  GameObject& o = engine.createObject("Label", &parent);
  centredAt(o.addComponent<RectTransform>(), anchor, size, position);
  auto& t = o.addComponent<Text>();
  t.setText(text);
  t.fontSize = fontSize;
  t.alignment = alignment;
  t.wrap = true;
  // Text lets taps through, so a button's label does not catch the press meant for the button
  // under it.
  t.raycastTarget = false;
  t.setColor(color);
  return t;
}

Button& button(Engine& engine, GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor,
               Vec2 size, Vec2 position, Color color, Color textColor, std::function<void()> onClick) {
  GameObject& o = box(engine, parent, name, anchor, size, position, color, "rounded:30");
  label(engine, o, text, 28, {0.5f, 0.5f}, size, {0, 0}, textColor);
  auto& b = o.addComponent<Button>();
  b.onClick.addListener(std::move(onClick));
  return b;
}

GameObject& card(Engine& e, GameObject& overlay, Vec2 size, const std::string& title, const char* iconName,
                 Color header) {
  GameObject& c = box(e, overlay, "Card", {0.5f, 0.5f}, size, {0, 0}, kCard, "rounded:28");
  // The header is 96 high and centred 48 below the card's top edge, so the two top edges meet.
  GameObject& head = box(e, c, "Header", {0.5f, 1}, {size.x, 96}, {0, -48}, header, "rounded:28");
  GameObject& iconObject = e.createObject("Icon", &head);
  centredAt(iconObject.addComponent<RectTransform>(), {0, 0.5f}, {70, 70}, {52, 0});
  auto& icon = iconObject.addComponent<Icon>();
  icon.setIcon(iconName);
  icon.fontSize = 40;
  icon.raycastTarget = false;
  // The title gives up 100 units on each side; the icon, 70 wide and centred at 52, ends at 87 and
  // stays clear of it.
  label(e, head, title, 36, {0.5f, 0.5f}, {size.x - 200, 80}, {0, 0}, Color::white());
  return c;
}

Question question(Engine& e, const std::string& name, int sortingOrder, const std::string& title, const char* iconName,
                  Color header, const std::string& body, const std::string& detail, Choice no, Choice yes) {
  GameObject& o = overlay(e, name, sortingOrder);
  GameObject& c = card(e, o, {680, 390}, title, iconName, header);
  Text& bodyText = label(e, c, body, 29, {0.5f, 0.5f}, {600, 96}, {0, 42}, kInk);
  Text& detailText = label(e, c, detail, 23, {0.5f, 0.5f}, {600, 56}, {0, -28}, kMuted);
  // With centres 140 either side of the middle and a width of 250, each button runs from 15 to 265
  // units out, which leaves a gap of 30 between them.
  button(e, c, "No", no.text, {0.5f, 0}, {250, 76}, {-140, 66}, kQuiet, kInk, std::move(no.onClick));
  button(e, c, "Yes", yes.text, {0.5f, 0}, {250, 76}, {140, 66}, header, Color::white(), std::move(yes.onClick));
  return {o, bodyText, detailText};
}

}  // namespace hauler::standin
