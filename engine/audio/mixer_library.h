#pragma once
// The mixer library's functions, loaded by the sound device's own thread rather than with the
// program: the mixer and the decoders under it (MIDI synthesis among them, which the game never
// plays) were a third of the program loader's work at launch, on the main thread.
#include <SDL_mixer.h>

#include <string>

namespace hauler {

struct MixerLibrary {
  decltype(&::Mix_OpenAudio) openAudio = nullptr;
  decltype(&::Mix_CloseAudio) closeAudio = nullptr;
  decltype(&::Mix_Init) init = nullptr;
  decltype(&::Mix_Quit) quit = nullptr;
  decltype(&::Mix_QuerySpec) querySpec = nullptr;
  decltype(&::Mix_AllocateChannels) allocateChannels = nullptr;
  decltype(&::Mix_LoadWAV_RW) loadWavRw = nullptr;
  decltype(&::Mix_QuickLoad_RAW) quickLoadRaw = nullptr;
  decltype(&::Mix_FreeChunk) freeChunk = nullptr;
  decltype(&::Mix_PlayChannelTimed) playChannelTimed = nullptr;
  decltype(&::Mix_HaltChannel) haltChannel = nullptr;
  decltype(&::Mix_Pause) pause = nullptr;
  decltype(&::Mix_Resume) resume = nullptr;
  decltype(&::Mix_Playing) playing = nullptr;
  decltype(&::Mix_Volume) volume = nullptr;
  decltype(&::Mix_RegisterEffect) registerEffect = nullptr;
  decltype(&::Mix_UnregisterAllEffects) unregisterAllEffects = nullptr;

  /// Loads the library and its functions; false with `error` saying why when any is missing.
  bool load(std::string& error);
};

}  // namespace hauler
