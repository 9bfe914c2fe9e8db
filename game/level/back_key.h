#pragma once
// The device back key (Escape on a desktop) in a level: it opens the pause page, and closes
// the page on top when one is open (the coins popup too), the way the on-screen pause and
// close buttons do. While a rewarded video is on screen it does nothing.
#include "engine/core/component.h"

namespace hauler {

class BackKey : public Component {
 public:
  void update() override;
};

}  // namespace hauler
