/*
 * Turns C++ types into records that scene loading can use by name. add() stores a factory and
 * returns a builder, whose calls append field readers to that record. A reader gets a plain
 * Component, casts it back to the registered type and lets the codec parse the value. References
 * to objects and components are not looked up while reading: their codecs hand the load context a
 * callback that fills the field in.
 */
#pragma once
// Maps component class names used in scene files to C++ types and their fields.
//
//   registry.add<LevelData>("LevelData")
//       .field("initPos", &LevelData::initPos)
//       .field("timeToReach", &LevelData::timeToReach);
//
// Field values are read from JSON by FieldCodec<T>; layers that bring their own field
// types (audio clips, materials, sprites) specialise FieldCodec for them.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"

namespace hauler {

struct FieldInfo {
  std::string name;
  // Casts without a check, so it must be given a component of the type it was registered for.
  std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
};

struct ComponentInfo {
  std::string name;
  std::type_index type;
  std::function<std::shared_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  const FieldInfo* field(std::string_view n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
};

template <class T>
class ComponentTypeBuilder {
 public:
  // Refers to the registry's own record, so fields added through the builder show up there at
  // once.
  explicit ComponentTypeBuilder(ComponentInfo& info) : info_(info) {}
  template <class M>
  ComponentTypeBuilder& field(std::string name, M T::*member) {
    info_.fields.push_back(
        FieldInfo{std::move(name), [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                    FieldCodec<M>::read(j, ctx, static_cast<T&>(c).*member);
                  }});
    return *this;
  }
  /// A field whose value goes through a setter (for values that need work when set).
  template <class V>
  ComponentTypeBuilder& property(std::string name, std::function<void(T&, const V&)> set) {
    info_.fields.push_back(FieldInfo{std::move(name), [set](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                                       // Value-initialised, so a codec that leaves it untouched
                                       // passes on a zero or default value rather than garbage.
                                       V v{};
                                       FieldCodec<V>::read(j, ctx, v);
                                       set(static_cast<T&>(c), v);
                                     }});
    return *this;
  }

 private:
  ComponentInfo& info_;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& get();

  template <class T>
  ComponentTypeBuilder<T> add(std::string name) {
    auto info = std::make_unique<ComponentInfo>(ComponentInfo{std::move(name),
                                                              std::type_index(typeid(T)),
                                                              [] {
                                                                auto c = std::make_shared<T>();
                                                                // The concrete type is known here, so frame passes
                                                                // can skip hooks it does not override; a component
                                                                // made without this call keeps all three bits.
                                                                c->setFrameHooks(Component::frameHooksOf<T>());
                                                                return c;
                                                              },
                                                              {}});
    // Taken before the move below. The record is on the heap, so the reference stays good after
    // the pointer moves and when the list grows.
    ComponentInfo& ref = *info;
    infos_.push_back(std::move(info));
    return ComponentTypeBuilder<T>(ref);
  }
  const ComponentInfo* find(std::string_view name) const;
  const ComponentInfo* findByType(std::type_index type) const;
  std::vector<std::string> names() const;

 private:
  // Held by pointer so that growth never moves a record that a builder or a caller of find() still
  // refers to.
  std::vector<std::unique_ptr<ComponentInfo>> infos_;
};

}  // namespace hauler

#include "engine/core/game_object.h"

namespace hauler {

// Defined after the game_object.h include because the callback needs the complete GameObject type.
inline void FieldCodec<Ref<GameObject>>::read(const nlohmann::json& j, LoadContext& ctx, Ref<GameObject>& out) {
  if (j.is_null()) {
    out.reset();
    return;
  }
  if (!j.is_string()) throw SceneDataError("expected an object path or null");
  // The callback writes through a reference to the field, so the field must still be at the same
  // address when the context runs it.
  ctx.deferObject(j.get<std::string>(), [&out](GameObject& o) { out = o.ref(); });
}

template <class T>
void FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>>::read(const nlohmann::json& j,
                                                                                 LoadContext& ctx, Ref<T>& out) {
  if (j.is_null()) {
    out.reset();
    return;
  }
  if (!j.is_string()) throw SceneDataError("expected an object path or null");
  const std::string path = j.get<std::string>();
  // The path is copied into the callback because the local is gone by the time the error text may
  // need it.
  ctx.deferObject(path, [&out, path](GameObject& o) {
    T* c = o.getComponent<T>();
    if (!c) throw SceneDataError("object '" + path + "' has no component of the expected type");
    // Shares ownership with the pointer that already holds the component; a new shared_ptr made
    // from `c` would delete it a second time.
    out = Ref<T>(std::static_pointer_cast<T>(c->shared_from_this()));
  });
}

}  // namespace hauler
