#pragma once
// Registers the advertising framework's components and their scene fields and UI actions.
namespace hauler {

class ComponentRegistry;
class UiActions;

void registerAdsComponents(ComponentRegistry& registry, UiActions& actions);

}  // namespace hauler
