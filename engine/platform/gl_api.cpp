/*
 * Fills the function table in a single pass over the list, gathering the name of every missing
 * function instead of stopping at the first.
 */
#include "engine/platform/gl_api.h"

#include <SDL2/SDL.h>

namespace hauler {

bool GlApi::load(std::string& error) {
  error.clear();
#define HAULER_GL_LOAD(ret, member, name, params)                                 \
  member = reinterpret_cast<ret(APIENTRY*) params>(SDL_GL_GetProcAddress(#name)); \
  if (!member) error += (error.empty() ? "" : ", ") + std::string(#name);
  HAULER_GL_FUNCTIONS(HAULER_GL_LOAD)
#undef HAULER_GL_LOAD
  if (!error.empty()) {
    error = "OpenGL functions missing: " + error;
    return false;
  }
  // Fetched outside the list, so a null result here does not fail the load.
  releaseShaderCompiler = reinterpret_cast<void(APIENTRY*)()>(SDL_GL_GetProcAddress("glReleaseShaderCompiler"));
  int profile = 0;
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
  // Set from the profile the context really got, not from the one requested.
  es = profile == SDL_GL_CONTEXT_PROFILE_ES;
  return true;
}

}  // namespace hauler
