#pragma once
// Level events for the analytics service, reached through `instance`.
#include "engine/core/component.h"
#include "engine/core/instance.h"

namespace hauler {

class AnalyticsManager : public Component {
 public:
  static inline Instance<AnalyticsManager> instance;

  // The framework fills these in.
  void Levelstart(int num);
  void Levelcomplete(int num);
  void Levelfail(int num);
};

}  // namespace hauler
