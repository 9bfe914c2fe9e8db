#pragma once
// Pictures for the signs of built levels, drawn in code.
#include <memory>

namespace hauler {

class Texture;

/// The save point's board: a blue panel with a white rim, a chequered flag and a tick.
std::shared_ptr<Texture> saveSignTexture();

}  // namespace hauler
