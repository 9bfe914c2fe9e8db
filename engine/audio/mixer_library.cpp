/*
 * Fills the table of mixer function pointers by opening the shared library at run time and looking
 * up each function by name.
 */
#include "engine/audio/mixer_library.h"

#include "engine/core/shared_library.h"

namespace hauler {

bool MixerLibrary::load(std::string& error) {
  // The ABI's name, as the package installs it.
  const SharedLibrary library("libSDL2_mixer-2.0.so.0", error);
  // The chain stops at the first failure, so no later lookup runs and `error` stays as that step
  // left it. Pointers found before it remain set, so the table is complete only after a true
  // result.
  return library.isOpen() && library.find("Mix_OpenAudio", openAudio, error) &&
         library.find("Mix_CloseAudio", closeAudio, error) && library.find("Mix_Init", init, error) &&
         library.find("Mix_Quit", quit, error) && library.find("Mix_QuerySpec", querySpec, error) &&
         library.find("Mix_AllocateChannels", allocateChannels, error) &&
         library.find("Mix_LoadWAV_RW", loadWavRw, error) && library.find("Mix_QuickLoad_RAW", quickLoadRaw, error) &&
         library.find("Mix_FreeChunk", freeChunk, error) &&
         library.find("Mix_PlayChannelTimed", playChannelTimed, error) &&
         library.find("Mix_HaltChannel", haltChannel, error) && library.find("Mix_Pause", pause, error) &&
         library.find("Mix_Resume", resume, error) && library.find("Mix_Playing", playing, error) &&
         library.find("Mix_Volume", volume, error) && library.find("Mix_RegisterEffect", registerEffect, error) &&
         library.find("Mix_UnregisterAllEffects", unregisterAllEffects, error);
}

}  // namespace hauler
