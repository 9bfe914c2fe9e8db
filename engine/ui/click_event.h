#pragma once
// What a button does when clicked: bindings from scene data (call a named action on a
// component of a target object) followed by listeners added in code.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"

namespace hauler {

class GameObject;

struct ClickBinding {
  Ref<GameObject> target;
  /// Action name, "Method" or "Class.Method" (see UiActions).
  std::string call;
  /// Argument for actions that take one; null for none.
  nlohmann::json arg;
};

class ClickEvent {
 public:
  /// Returns an id for removeListener.
  int addListener(std::function<void()> fn);
  void removeListener(int id);
  void removeAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  /// Runs the scene bindings, then the listeners (a listener added meanwhile waits for the next click).
  void invoke();

  std::vector<ClickBinding>& bindings() { return bindings_; }
  const std::vector<ClickBinding>& bindings() const { return bindings_; }

 private:
  std::vector<ClickBinding> bindings_;
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int nextId_ = 1;
};

/// Scene data: a list of {"target": "path/of/object", "call": "MethodName", "arg": value}.
template <>
struct FieldCodec<ClickEvent> {
  static void read(const nlohmann::json& j, LoadContext& ctx, ClickEvent& out);
};

}  // namespace hauler
