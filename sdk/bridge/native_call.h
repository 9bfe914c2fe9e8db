#pragma once
// One call to the native side: create the class object, call one static method, release the
// object (also when the call fails).
#include <string_view>
#include <vector>

#include "sdk/bridge/native_bridge.h"

namespace hauler {

class Engine;

/// False, with the failure logged, when the call failed or the app has no native side.
bool callNative(Engine& engine, std::string_view className, std::string_view method,
                const std::vector<NativeArg>& args = {});

}  // namespace hauler
