#pragma once
// Copies a UI element (its rectangle, picture, text or icon, and its children) into a new
// object, so one template in the scene can give many map icons.
namespace hauler {

class GameObject;

/// A new object without a parent, shown, with copies of the template's UI components.
GameObject& copyUiElement(const GameObject& tmpl);

}  // namespace hauler
