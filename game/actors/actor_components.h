#pragma once
// Registers the world actors' components for scene data.
namespace hauler {
class ComponentRegistry;
void registerActorComponents(ComponentRegistry& registry);
}  // namespace hauler
