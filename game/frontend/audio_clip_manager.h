#pragma once
// The sound player of one scene: the scene's clips in numbered slots. Slot 0 is the music,
// played by the music player; every other slot is an effect, played by the effects player.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"

namespace hauler {

class AudioClip;
class Engine;

/// Slot names of the menu scene's typed Play overload.
enum class MenuSounds { BG = 0, Button, Loading, LoadingIn, LoadingOut, MenuIntro, CharacterSound, VSSound };
/// Slot names of the in-game scene's typed Play overload.
enum class InGameSounds { BG = 0, Button, Shoot, CarIdle, Accelerate, LevelComplete, LevelFail };

class AudioClipManager : public Component {
 public:
  /// The scene's clips by slot; slot 0 is replaced at run time with the scene's music.
  std::vector<std::shared_ptr<AudioClip>> Sounds;

  /// The sound player of the loaded scene, or null when the scene has none. The one found
  /// last is remembered until it goes with its scene.
  static AudioClipManager* Instance(Engine& engine);

  /// Plays a slot; a slot beyond the table or without a clip plays nothing.
  void Play(int soundIndex);
  void Play(MenuSounds menuSound) { Play(static_cast<int>(menuSound)); }
  void Play(InGameSounds soundIndex) { Play(static_cast<int>(soundIndex)); }
  bool canPlay(int index) const;

  /// One frame later, plays a slot's clip on the effects player at half volume.
  Routine PlaywithDelay(int soundIndex);
  /// After `waitTime` seconds, sets the music player's volume to full.
  Routine BGvolumeChanger(float waitTime);

 private:
  static inline ::hauler::Instance<AudioClipManager> _instance;
};

/// Plays a slot on the loaded scene's sound player, if the scene has one.
void playSound(Engine& engine, int slot);

}  // namespace hauler
