#pragma once
// A driving control's sound: its clip plays while the control is pressed and stops when it
// is released. While reverse is selected, holding a control for 2 seconds starts the looping
// reverse warning instead.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_handler.h"

namespace hauler {

class AudioClip;
class AudioSource;

class ControllsSound : public Component, public PointerHandler {
 public:
  static constexpr float kReverseDelay = 2;

  Ref<AudioSource> mySound;
  std::shared_ptr<AudioClip> myClip;

  void PlayReverseSound();
  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
};

}  // namespace hauler
