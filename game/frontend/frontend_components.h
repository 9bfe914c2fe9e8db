#pragma once
// Scene-data registration of the menu scene's components and their button actions.

namespace hauler {

class ComponentRegistry;
class UiActions;

void registerFrontendComponents(ComponentRegistry& registry, UiActions& actions);

}  // namespace hauler
