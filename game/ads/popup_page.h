#pragma once
// A framework page that the ad manager opens and closes (welcome gift, rate, share, the menu
// promotion, the social follow panel, the level-complete more-games tile). The start scene
// names each page on the ad manager, so the manager needs no knowledge of the pages' own code.
#include "engine/core/component.h"

namespace hauler {

class PopupPage : public Component {
 public:
  virtual void Open() = 0;
  virtual void Close() = 0;
};

}  // namespace hauler
