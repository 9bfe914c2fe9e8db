#pragma once
// Named events for the analytics service: the start, completion and failure of each level
// and the rate popup's outcome. Reached through `instance`.
#include <string>

#include "engine/core/component.h"
#include "engine/core/instance.h"

namespace hauler {

class AnalyticsManager : public Component {
 public:
  static inline Instance<AnalyticsManager> instance;

  void Levelstart(int num);
  void Levelcomplete(int num);
  void Levelfail(int num);
  /// "RatePopupClicked" when the player chose a high rating, "RatePopupClosed" otherwise.
  void RatePopup(bool clicked);
  /// Sends nothing; kept for the buttons that call it.
  void buttonClick(const std::string& btnName);

  void start() override;

 private:
  void send(const std::string& name);
};

}  // namespace hauler
