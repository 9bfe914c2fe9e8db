#pragma once
// The device back key (Escape on a desktop) in a level: it opens the pause page, and closes
// the page on top when one is open, the way the on-screen pause and close buttons do.
#include "engine/core/component.h"

namespace hauler {

class BackKey : public Component {
 public:
  void update() override;
};

}  // namespace hauler
