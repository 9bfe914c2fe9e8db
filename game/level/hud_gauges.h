#pragma once
// The driving gauges of the HUD: the truck's speed in km/h and the selected gear (D or R) on
// the gear button, its face lit in the gear's colour. Labels change only when what they show
// changes, so the HUD costs nothing while the speed holds.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace hauler {

class Graphic;
class Text;

class HudGauges : public Component {
 public:
  // Scene data; any of them may be missing.
  Ref<Text> speedText;
  Ref<Text> gearText;
  /// Tinted green in drive and amber in reverse.
  Ref<Graphic> gearFace;

  void update() override;

 private:
  int shownSpeed_ = -1;
  int shownGear_ = -1;  // 0 drive, 1 reverse
};

}  // namespace hauler
