#pragma once
// Registers the engagement pages and buttons for scene files and UI bindings.

namespace hauler {

class ComponentRegistry;
class UiActions;

void registerEngagementComponents(ComponentRegistry& registry, UiActions& actions);

}  // namespace hauler
