#include "engine/audio/mixer_library.h"

#include <dlfcn.h>

namespace hauler {
namespace {

// The ABI's name, as the package installs it.
constexpr const char* kLibraryName = "libSDL2_mixer-2.0.so.0";

template <typename Function>
bool find(void* library, const char* name, Function& into, std::string& error) {
  into = reinterpret_cast<Function>(dlsym(library, name));
  if (!into) error = std::string(kLibraryName) + " has no " + name;
  return into != nullptr;
}

}  // namespace

bool MixerLibrary::load(std::string& error) {
  void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    error = std::string("cannot load ") + kLibraryName + (why ? std::string(": ") + why : std::string());
    return false;
  }
  return find(library, "Mix_OpenAudio", openAudio, error) && find(library, "Mix_CloseAudio", closeAudio, error) &&
         find(library, "Mix_Init", init, error) && find(library, "Mix_Quit", quit, error) &&
         find(library, "Mix_QuerySpec", querySpec, error) &&
         find(library, "Mix_AllocateChannels", allocateChannels, error) &&
         find(library, "Mix_LoadWAV_RW", loadWavRw, error) && find(library, "Mix_QuickLoad_RAW", quickLoadRaw, error) &&
         find(library, "Mix_FreeChunk", freeChunk, error) &&
         find(library, "Mix_PlayChannelTimed", playChannelTimed, error) &&
         find(library, "Mix_HaltChannel", haltChannel, error) && find(library, "Mix_Pause", pause, error) &&
         find(library, "Mix_Resume", resume, error) && find(library, "Mix_Playing", playing, error) &&
         find(library, "Mix_Volume", volume, error) && find(library, "Mix_RegisterEffect", registerEffect, error) &&
         find(library, "Mix_UnregisterAllEffects", unregisterAllEffects, error);
}

}  // namespace hauler
