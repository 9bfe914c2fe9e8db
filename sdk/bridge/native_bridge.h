#pragma once
// The publisher's native side of the app, reached by calling static methods of a native
// class by name; the native side answers by calling methods of the game's bridge object by
// name, with one string, delivered on the main loop.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/subsystem.h"

namespace hauler {

class NativeBridgeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using NativeArg = std::variant<std::string, int>;

/// One native class object: created to make calls, released when this goes.
class NativeClass {
 public:
  virtual ~NativeClass() = default;
  /// Calls a static method; throws NativeBridgeError when the method is unknown, the
  /// arguments do not fit it or the native side fails.
  virtual void callStatic(std::string_view method, const std::vector<NativeArg>& args) = 0;
};

class NativeBridge : public Subsystem {
 public:
  using Receiver = std::function<void(std::string_view method, const std::string& arg)>;

  /// Creates the class object; throws NativeBridgeError when there is no such class.
  virtual std::unique_ptr<NativeClass> openClass(std::string_view className) = 0;
  /// Where the native side's calls go (the bridge object); one receiver at a time.
  virtual void setReceiver(Receiver receiver) = 0;
};

/// The publisher's web-view and sharing class.
inline constexpr std::string_view kWebViewClass = "com.varlo.webviewhandler.WebViewActivity";

}  // namespace hauler
