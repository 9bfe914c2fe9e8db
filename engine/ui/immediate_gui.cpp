/*
 * Keeps the list of registered drawers, each at most once, and runs them in order.
 */
#include "engine/ui/immediate_gui.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace hauler {

GuiPass& GuiPass::of(Engine& engine) {
  if (auto* p = engine.get<GuiPass>()) return *p;
  return engine.addSubsystem<GuiPass>();
}

void GuiPass::add(GuiDrawer& d) {
  if (std::find(drawers_.begin(), drawers_.end(), &d) == drawers_.end()) drawers_.push_back(&d);
}

void GuiPass::remove(GuiDrawer& d) { std::erase(drawers_, &d); }

void GuiPass::draw(ImmediateGui& gui) {
  // A drawer may leave during the pass, so each pointer is looked up again before it is used.
  snapshot_ = drawers_;
  for (GuiDrawer* d : snapshot_)
    if (std::find(drawers_.begin(), drawers_.end(), d) != drawers_.end()) d->onGui(gui);
}

}  // namespace hauler
