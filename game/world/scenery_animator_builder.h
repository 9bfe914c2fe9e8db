#pragma once
// Builds the small animated props of a level: a chevron board with blinking arrows on the
// outer side of the road before each sharp corner (ArrowMArk), and a conveyor belt in the
// pickup yard whose belt scrolls (MaterialOffset).
//
//   Actors/CurveSign<i>   post and board; child Arrows (the chevrons that blink)
//   Conveyor              frame and legs; child Belt (the scrolling surface)
#include "engine/core/game_object.h"

namespace hauler {

struct LevelDescription;
class LevelLayout;

void buildCurveSigns(GameObject& actors, const LevelDescription& level, const LevelLayout& layout);
void buildConveyor(GameObject& root, const LevelLayout& layout);

/// Corners of this radius or tighter get a chevron board.
inline constexpr float kSignedCurveRadius = 70.0f;
/// Seconds of each on and each off phase of a board's arrows.
inline constexpr float kCurveArrowBlink = 0.5f;

}  // namespace hauler
