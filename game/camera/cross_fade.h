#pragma once
// Fades a text or a picture in each time it is shown and, with `loop`, keeps it pulsing
// ("tap to continue"). The fades ignore the game's time scale; the waits between them are
// delayed calls.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace hauler {

class Graphic;
class Image;
class Text;

class CrossFade : public Component {
 public:
  float duration = 0.5f;
  float delayTime = 0.5f;
  float waitTime = 1;
  bool loop = false;
  Ref<Image> thisImg;
  Ref<Text> thisText;

  void FadeIn();
  void FadeOut();
  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  /// The text when the object has one, otherwise the picture.
  Graphic* graphic() const;
  void fadeTo(float alpha);
};

}  // namespace hauler
