#pragma once
// The full-screen rewarded video of an ad network stand-in, drawn with the engine's UI: the
// network's name, a made-up advert, a countdown to the reward, a progress bar and a close
// control that ends the video early. Built once from data/prefabs/ad_video.json and shown
// and hidden after that; it lives on a persistent object, so a video survives a scene change.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace hauler {
class Engine;
class GameObject;
class Text;
class RectTransform;
}  // namespace hauler

namespace hauler::ads {

class VideoOverlay : public Component {
 public:
  /// Called once per video: true when it ran to its end, false when it was closed early.
  using EndHandler = std::function<void(bool finished)>;

  /// Builds the overlay for network `code` (hidden) as a persistent top-level object named
  /// "AdNetwork<code>Video".
  static VideoOverlay& create(Engine& engine, int code);

  void open(double seconds, EndHandler onEnd);
  /// The close control: ends the video now, unfinished.
  void closeEarly();
  bool isOpen() const;
  double remaining() const { return remaining_; }

  void update() override;

 private:
  void end(bool finished);
  void showSeconds(int seconds);
  Ref<Text> countdown_;
  Ref<RectTransform> progress_;
  EndHandler onEnd_;
  double total_ = 0;
  double remaining_ = 0;
  int shownSeconds_ = -1;
  /// The game's time scale before the video; given back when it ends.
  float pausedScale_ = 1;
};

}  // namespace hauler::ads
