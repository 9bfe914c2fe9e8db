/*
 * Turns a touch phase into fixed text; a value outside the enum falls past the switch and gives
 * "?".
 */
#include "engine/input/touch.h"

namespace hauler {

const char* touchPhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return "Began";
    case TouchPhase::Moved:
      return "Moved";
    case TouchPhase::Stationary:
      return "Stationary";
    case TouchPhase::Ended:
      return "Ended";
    case TouchPhase::Cancelled:
      return "Cancelled";
  }
  return "?";
}

}  // namespace hauler
