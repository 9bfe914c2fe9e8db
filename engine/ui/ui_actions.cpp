/*
 * Keeps a table of component methods under class and method names and looks them up for scene
 * data. The header's add() builds an Entry and put() stores it; check() tries an argument against
 * matching entries without calling the method, while invoke() finds the component on the target
 * and calls it. Searches run in registration order, which decides who answers a bare method name.
 */
#include "engine/ui/ui_actions.h"

#include "engine/core/log.h"

namespace hauler {

UiActions& UiActions::get() {
  static UiActions actions;
  return actions;
}

bool UiActions::Entry::matches(std::string_view c) const {
  const std::size_t dot = c.find('.');
  // Without a dot the method name alone decides, so "PauseClick" matches in whichever class
  // registered it.
  if (dot == std::string_view::npos) return method == c;
  return className == c.substr(0, dot) && method == c.substr(dot + 1);
}

void UiActions::put(Entry e) {
  for (auto& old : entries_)
    if (old.className == e.className && old.method == e.method) {
      // Replaced in place, so registering a pair again keeps its position in the search order.
      old = std::move(e);
      return;
    }
  entries_.push_back(std::move(e));
}

void UiActions::remove(std::string_view className, std::string_view method) {
  std::erase_if(entries_, [&](const Entry& e) { return e.className == className && e.method == method; });
}

bool UiActions::has(std::string_view call) const {
  for (auto& e : entries_)
    if (e.matches(call)) return true;
  return false;
}

void UiActions::check(std::string_view call, const nlohmann::json& arg) const {
  std::string lastError;
  for (auto& e : entries_) {
    if (!e.matches(call)) continue;
    try {
      e.check(arg);
      return;
    } catch (const SceneDataError& err) {
      lastError = err.what();
    }
  }
  if (!lastError.empty()) throw SceneDataError("action '" + std::string(call) + "': " + lastError);
  throw SceneDataError("no UI action named '" + std::string(call) + "' is registered");
}

bool UiActions::invoke(GameObject& target, std::string_view call, const nlohmann::json& arg) const {
  for (auto& e : entries_) {
    if (!e.matches(call)) continue;
    Component* c = e.find(target);
    if (!c) continue;
    e.call(*c, arg);
    return true;
  }
  logWarning("click action '", call, "': object '", target.path(), "' has no component offering it");
  return false;
}

}  // namespace hauler
