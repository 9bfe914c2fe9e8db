#pragma once
// Marks its object to survive scene loads, so the framework it carries lives for the whole run.
#include "engine/core/component.h"

namespace hauler {

class PersistAcrossScenes : public Component {
 public:
  void awake() override;
};

}  // namespace hauler
