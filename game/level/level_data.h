#pragma once
// The definition of one level, on its level root: start point, time limit, timer display,
// finish trigger and direction indicator. Showing the root makes it the current level.
// It also runs the level's countdown: one second off the remaining time per second of game
// time, red in the last ten seconds, the level fail page when the time is used up.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace hauler {

class GameObject;
class Text;

class LevelData : public Component {
 public:
  static inline Instance<LevelData> _instance;

  // Scene data (a level builder may fill these before the root is first shown).
  /// Start point; the truck takes its position and rotation at scene start.
  Ref<GameObject> initPos;
  /// Remaining time in seconds; the scene gives the level's limit.
  float timeToReach = 30;
  Ref<Text> timeToReachText;
  /// The text last written to timeToReachText.
  std::string timerFormatted;
  /// The panel holding the timer display; hidden until the pickup.
  Ref<GameObject> timeBoard;
  /// Optional direction indicator shown from the pickup on.
  Ref<GameObject> directionObj;
  /// Copy of timeToReach taken when the level became current.
  float timetoReachWhenGameStart = 0;
  /// The finish trigger, tagged "LC"; hidden until the pickup.
  Ref<GameObject> levelCompleteCollider;

  /// Starts a countdown chain whose first tick comes one second later.
  void StartTimer();
  /// One tick after `delay` seconds of game time; the chain goes on while the attempt runs.
  Routine CountDown(float delay);

  void awake() override;
  void start() override;

 private:
  long countdown_ = 0;  // the routine waiting for the next tick
};

/// The countdown display: whole minutes (of the hour), a colon, two-digit seconds. Fractions
/// are dropped: 90 -> "1:30", 9 -> "0:09", 29.5 -> "0:29", 3725 -> "2:05".
std::string formatCountdown(float seconds);

// A data-only description of level targets that a level root may carry; nothing reads it.
struct LevelObjects {
  int _iTargetCount = 0;
  float _iTimeforLevel = 0;
};

struct LevelTargets {
  std::vector<LevelObjects> _levelObjects;
  float _TimerForLevel = -9999;
  Ref<GameObject> _StartPOS;
  std::vector<Ref<GameObject>> _TargetsOnMap;
};

class LevelDataT : public Component {
 public:
  LevelTargets _LevelTargets;
};

}  // namespace hauler
