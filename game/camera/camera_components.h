#pragma once
// Registers the camera, minimap, control-sound and UI-motion components for scene files,
// and the camera button's action.

namespace hauler {

class ComponentRegistry;
class UiActions;

void registerCameraComponents(ComponentRegistry& registry);
void registerCameraActions(UiActions& actions);

}  // namespace hauler
