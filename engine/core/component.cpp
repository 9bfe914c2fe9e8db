/*
 * Connects a component to its object and engine: enabling decides which hooks run, while delayed
 * calls and routines go to the engine's scheduler with this component as their owner. The calls
 * that reach the engine or object unchecked need the component to be attached first.
 */
#include "engine/core/component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace hauler {

Transform& Component::transform() const { return object_->transform(); }

const Time& Component::time() const { return engine_->time(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Told even when the object is hidden, but only for types with per-frame hooks.
  if (engine_ && frameHooks_ != 0) engine_->structureChanged();
  // On a hidden object only the flag changes; no hook runs here.
  if (!object_ || !object_->activeInHierarchy()) return;
  if (on) {
    object_->activateComponent(*this);
  } else if (enabledCalled_) {
    // Cleared before the hook, so a call nested in onDisable() does not find it still set.
    enabledCalled_ = false;
    onDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

std::string Component::typeName() const {
  if (const auto* info = ComponentRegistry::get().findByType(typeid(*this))) return info->name;
  int status = 0;
  // The demangled name is allocated with malloc, hence the free below, which also accepts null.
  char* d = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
  std::string out = status == 0 && d ? d : typeid(*this).name();
  std::free(d);
  // Keeps the part after the last scope: "hauler::Door" gives "Door".
  if (auto pos = out.rfind("::"); pos != std::string::npos) out = out.substr(pos + 2);
  return out;
}

void Component::invoke(std::string name, float delay, std::function<void()> fn) {
  engine_->scheduler().invoke(*this, std::move(name), delay, std::move(fn));
}
void Component::cancelInvoke(std::string_view name) { engine_->scheduler().cancelInvoke(*this, name); }
void Component::cancelInvoke() { engine_->scheduler().cancelAllInvokes(*this); }
bool Component::isInvoking(std::string_view name) const { return engine_->scheduler().isInvoking(*this, name); }

long Component::startRoutine(Routine routine) {
  // Routines run only on active objects, as hiding an object stops them.
  if (!object_ || !object_->activeInHierarchy() || destroyed_) {
    logWarning("routine not started: '", object_ ? object_->name() : std::string("?"), "' is not active");
    // 0 tells the caller that no routine was started.
    return 0;
  }
  return engine_->scheduler().startRoutine(*this, std::move(routine));
}
void Component::stopRoutine(long id) { engine_->scheduler().stopRoutine(id); }
void Component::stopAllRoutines() { engine_->scheduler().stopRoutines(*this); }

}  // namespace hauler
