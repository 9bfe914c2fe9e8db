/*
 * Loads click bindings from scene data and runs them on a click, ahead of the listeners added in
 * code. Reading checks each action name and argument up front, so a bad binding fails at load,
 * while a target that has gone by the time of the click only logs a warning.
 */
#include "engine/ui/click_event.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/ui/ui_actions.h"

namespace hauler {

int ClickEvent::addListener(std::function<void()> fn) {
  // Ids are not reused after a removal, so an old id cannot remove a later listener.
  const int id = nextId_++;
  listeners_.emplace_back(id, std::move(fn));
  return id;
}

void ClickEvent::removeListener(int id) {
  std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
}

void ClickEvent::invoke() {
  // Copies: an action may show, hide or rebind the very button being clicked.
  const auto bindings = bindings_;
  for (const auto& b : bindings) {
    if (GameObject* t = b.target.get())
      UiActions::get().invoke(*t, b.call, b.arg);
    else
      logWarning("click action '", b.call, "': its target object is gone");
  }
  // Copied after the bindings ran, so listeners their actions add or remove count for this click;
  // changes made by a listener wait for the next.
  const auto listeners = listeners_;
  for (const auto& [id, fn] : listeners)
    if (fn) fn();
}

void FieldCodec<ClickEvent>::read(const nlohmann::json& j, LoadContext& ctx, ClickEvent& out) {
  if (!j.is_array()) throw SceneDataError("expected a list of {\"target\", \"call\"} bindings");
  auto& list = out.bindings();
  list.clear();
  list.resize(j.size());  // deferred references point into this list: no resizing after this
  for (std::size_t i = 0; i < j.size(); ++i) {
    const std::string where = "binding " + std::to_string(i) + ": ";
    const auto& b = j[i];
    if (!b.is_object()) throw SceneDataError(where + "expected {\"target\": path, \"call\": name}");
    if (!b.contains("call") || !b["call"].is_string()) throw SceneDataError(where + "\"call\" must name an action");
    if (!b.contains("target")) throw SceneDataError(where + "\"target\" is missing");
    list[i].call = b["call"].get<std::string>();
    list[i].arg = b.contains("arg") ? b["arg"] : nlohmann::json();
    try {
      UiActions::get().check(list[i].call, list[i].arg);
      FieldCodec<Ref<GameObject>>::read(b["target"], ctx, list[i].target);
    } catch (const SceneDataError& e) {
      // Puts the index in front, so an error in the third entry starts with "binding 2: ".
      throw SceneDataError(where + e.what());
    }
  }
}

}  // namespace hauler
