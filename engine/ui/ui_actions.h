#pragma once
// Names under which game components offer operations to UI bindings in scene data:
//
//   UiActions::get().add<GameManager>("GameManager", "PauseClick", &GameManager::PauseClick);
//   UiActions::get().add<LevelSelection>("LevelSelection", "SelectLevel", &LevelSelection::SelectLevel);
//
// A button bound to {"target": "GameManager", "call": "PauseClick"} finds the GameManager
// component on the target object when clicked and calls it. Operations take no argument or
// one int, float, bool or string, given as "arg" in the binding.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/game_object.h"

namespace hauler {

class UiActions {
 public:
  static UiActions& get();

  template <class T>
  void add(std::string className, std::string method, void (T::*fn)()) {
    Entry e = entry<T>(std::move(className), std::move(method));
    e.check = [](const nlohmann::json& arg) {
      if (!arg.is_null()) throw SceneDataError("this action takes no argument");
    };
    e.call = [fn](Component& c, const nlohmann::json&) { (static_cast<T&>(c).*fn)(); };
    put(std::move(e));
  }
  template <class T, class A>
  void add(std::string className, std::string method, void (T::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    Entry e = entry<T>(std::move(className), std::move(method));
    e.check = [](const nlohmann::json& arg) { (void)convert<Arg>(arg); };
    e.call = [fn](Component& c, const nlohmann::json& arg) { (static_cast<T&>(c).*fn)(convert<Arg>(arg)); };
    put(std::move(e));
  }

  /// Whether `call` names an action that accepts `arg`; throws SceneDataError saying why not.
  void check(std::string_view call, const nlohmann::json& arg) const;
  /// Calls the action on the first component of a class that offers it on `target`; false
  /// (with a warning) when the object has none.
  bool invoke(GameObject& target, std::string_view call, const nlohmann::json& arg) const;
  bool has(std::string_view call) const;
  void remove(std::string_view className, std::string_view method);

 private:
  struct Entry {
    std::string className;
    std::string method;
    std::function<Component*(GameObject&)> find;
    std::function<void(const nlohmann::json&)> check;
    std::function<void(Component&, const nlohmann::json&)> call;
    bool matches(std::string_view call) const;
  };
  template <class V>
  static V convert(const nlohmann::json& arg) {
    if constexpr (std::is_same_v<V, bool>) {
      if (!arg.is_boolean()) throw SceneDataError("expected true or false as the argument");
      return arg.get<bool>();
    } else if constexpr (std::is_integral_v<V>) {
      if (!arg.is_number_integer()) throw SceneDataError("expected a whole number as the argument");
      return arg.get<V>();
    } else if constexpr (std::is_floating_point_v<V>) {
      if (!arg.is_number()) throw SceneDataError("expected a number as the argument");
      return arg.get<V>();
    } else {
      static_assert(std::is_same_v<V, std::string>, "UI action arguments are int, float, bool or string");
      if (!arg.is_string()) throw SceneDataError("expected a string as the argument");
      return arg.get<std::string>();
    }
  }
  template <class T>
  static Entry entry(std::string className, std::string method) {
    Entry e;
    e.className = std::move(className);
    e.method = std::move(method);
    e.find = [](GameObject& o) -> Component* { return o.getComponent<T>(); };
    return e;
  }
  void put(Entry e);
  std::vector<Entry> entries_;
};

}  // namespace hauler
