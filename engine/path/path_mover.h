#pragma once
// Moves its object along a path of world points at a steady speed, facing along the path.
// Traffic cars use it: their obstacle check pauses the mover while something is in front
// and resumes it when the way is clear.
//
// The object is put on the first point when the path is first used (before its first
// frame, or by setPath), then moves `speed` units per second of scaled game time in update.
// An open path stops at its last point; a looping one drives from the last point back to
// the first and goes round again.
#include <cstddef>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace hauler {

class ComponentRegistry;
class GameObject;

class PathMover : public Component {
 public:
  // Scene data.
  /// World positions of the path.
  std::vector<Vec3> points;
  /// Objects whose world positions (read when the path is built) make the path; used
  /// instead of `points` when given.
  std::vector<Ref<GameObject>> waypoints;
  /// Units per second along the path.
  float speed = 5;
  bool loop = true;
  bool startPaused = false;
  /// Turn the object to face along the path as it goes.
  bool faceAlongPath = true;
  /// Largest turning rate in degrees per second when facing along the path; 0 turns at once.
  float turnSpeed = 0;

  /// Replaces the path and starts it again from its first point.
  void setPath(std::vector<Vec3> worldPoints, bool looping);
  void setPath(std::vector<Ref<GameObject>> waypointObjects, bool looping);

  /// Stops in place, keeping the place on the path. Pausing while paused changes nothing.
  void pause();
  /// Continues from the place where it paused. Resuming while running changes nothing.
  void resume();
  bool isPaused() const { return paused_; }

  /// Share of the path's length covered, 0 to 1 (a looping path starts again at 0 each round).
  float progress() const { return length_ > 0 ? distance_ / length_ : 0.0f; }
  /// Distance along the path from its first point.
  float distance() const { return distance_; }
  /// Length of the path (a looping one includes the way back to the first point).
  float length() const { return length_; }
  /// An open path has been driven to its end.
  bool isFinished() const { return finished_; }
  /// Index of the point the current stretch starts from.
  std::size_t segment() const { return segment_; }

  void start() override;
  void update() override;

 private:
  static constexpr std::size_t kNoStretch = static_cast<std::size_t>(-1);
  void build();
  void place(float dt, bool snapFacing);
  std::size_t segmentCount() const;
  /// Direction, length and facing of the current stretch, worked out once per stretch.
  void refreshStretch();

  std::vector<Vec3> path_;
  std::vector<float> startDistance_;  // distance along the path at each point
  float length_ = 0;
  float distance_ = 0;
  std::size_t segment_ = 0;
  std::size_t stretchOf_ = kNoStretch;  // the segment `along_`, `stretch_` and `facing_` belong to
  Vec3 along_{0, 0, 0};
  float stretch_ = 0;
  Quat facing_{1, 0, 0, 0};
  bool built_ = false;
  bool paused_ = false;
  bool pauseChosen_ = false;  // pause or resume was called before the first frame
  bool finished_ = false;
};

/// Registers PathMover for scene data.
void registerPathComponents(ComponentRegistry& registry);

}  // namespace hauler
