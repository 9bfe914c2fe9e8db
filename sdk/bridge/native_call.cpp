#include "sdk/bridge/native_call.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace hauler {

bool callNative(Engine& engine, std::string_view className, std::string_view method,
                const std::vector<NativeArg>& args) {
  auto* bridge = engine.get<NativeBridge>();
  if (!bridge) {
    logWarning("native call ", method, " skipped: no native side");
    return false;
  }
  try {
    const std::unique_ptr<NativeClass> object = bridge->openClass(className);
    object->callStatic(method, args);
    return true;
  } catch (const NativeBridgeError& e) {
    // The object is released by now; the caller decides what a failure stops.
    logWarning("native call ", method, " failed: ", e.what());
    return false;
  }
}

}  // namespace hauler
