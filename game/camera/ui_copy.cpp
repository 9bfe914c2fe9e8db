/*
 * Rebuilds a template's object tree piece by piece: copyUiElement makes the root, then copyInto
 * copies one object's components and recurses into its children. Only the fields listed here are
 * carried over, so a field added to a UI component needs its own line to reach the copies.
 */
#include "game/camera/ui_copy.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace hauler {

namespace {

void copyGraphic(const Graphic& from, Graphic& to) {
  to.setColor(from.color());
  to.raycastTarget = from.raycastTarget;
}

void copyTextFields(const Text& from, Text& to) {
  copyGraphic(from, to);
  to.fontSize = from.fontSize;
  to.font = from.font;
  to.alignment = from.alignment;
  to.wrap = from.wrap;
  to.shrinkToFit = from.shrinkToFit;
  to.outlineWidth = from.outlineWidth;
  to.outlineColor = from.outlineColor;
  to.shadowOffset = from.shadowOffset;
  to.shadowColor = from.shadowColor;
}

void copyComponents(const GameObject& from, GameObject& to) {
  if (const auto* rt = from.getComponent<RectTransform>()) {
    auto& c = to.addComponent<RectTransform>();
    c.anchorMin = rt->anchorMin;
    c.anchorMax = rt->anchorMax;
    c.pivot = rt->pivot;
    c.sizeDelta = rt->sizeDelta;
    c.anchoredPosition = rt->anchoredPosition;
  }
  if (const auto* img = from.getComponent<Image>()) {
    auto& c = to.addComponent<Image>();
    copyGraphic(*img, c);
    c.setSprite(img->sprite());
    c.type = img->type;
    c.preserveAspect = img->preserveAspect;
  }
  // An Icon is handed to copyTextFields as a Text, so it is tested first; a Text lookup that also
  // matched icons would lose the icon value.
  if (const auto* icon = from.getComponent<Icon>()) {
    auto& c = to.addComponent<Icon>();
    copyTextFields(*icon, c);
    c.setIcon(icon->icon());
  } else if (const auto* text = from.getComponent<Text>()) {
    auto& c = to.addComponent<Text>();
    copyTextFields(*text, c);
    c.setText(text->text());
  }
  // Of the transform itself only the scale is copied.
  to.transform().setLocalScale(from.transform().localScale());
}

void copyInto(const GameObject& from, GameObject& to) {
  copyComponents(from, to);
  for (const auto& child : from.children()) {
    GameObject& copy = to.engine().createObject(child->name(), &to);
    copyInto(*child, copy);
    // Children keep their own switched-off state. The root gets no such call, so an inactive
    // template still gives a shown copy.
    copy.setActive(child->activeSelf());
  }
}

}  // namespace

GameObject& copyUiElement(const GameObject& tmpl) {
  GameObject& obj = tmpl.engine().createObject(tmpl.name());
  copyInto(tmpl, obj);
  return obj;
}

}  // namespace hauler
