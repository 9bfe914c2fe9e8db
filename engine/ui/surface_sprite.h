#pragma once
// Engine-private: turns a decoded SDL picture into a sprite (for files and downloads alike).
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/ui/sprite.h"

namespace hauler {

/// A sprite of the picture's own size, its pixels copied as RGBA; null with `error` set when the
/// picture cannot be converted. The surface stays the caller's.
std::shared_ptr<Sprite> spriteFromSurface(SDL_Surface* picture, const std::string& name, std::string& error);

}  // namespace hauler
