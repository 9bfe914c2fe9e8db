#pragma once
// The analytics service as the game sees it: a check of its dependencies on the device, a
// collection switch and named events.
#include <functional>
#include <string_view>

#include "engine/core/subsystem.h"

namespace hauler {

enum class DependencyStatus { Available, Unavailable };

class AnalyticsService : public Subsystem {
 public:
  /// Starts the check-and-repair of the service's dependencies; `then` runs when it ends.
  virtual void checkDependencies(std::function<void(DependencyStatus)> then) = 0;
  virtual void setCollectionEnabled(bool on) = 0;
  virtual void logEvent(std::string_view name) = 0;
};

}  // namespace hauler
