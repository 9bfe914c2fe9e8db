#pragma once
// Scene-data names of the remote configuration's components and their UI actions.
namespace hauler {

class ComponentRegistry;
class UiActions;

void registerConfigComponents(ComponentRegistry& registry, UiActions& actions);

}  // namespace hauler
