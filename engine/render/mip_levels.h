#pragma once
// Mipmap levels made on the CPU. The software GL driver makes them by drawing each level
// with blit shaders it has to build first, which cost the first textured frame over a
// tenth of a second; a 2×2 box filter here gives the same pictures at a fraction of that.
#include <cstdint>
#include <vector>

namespace hauler {

/// The next level of a `width` × `height` RGBA8 image: max(1, width / 2) × max(1, height / 2)
/// pixels, each the image filtered linearly at the pixel's centre (for even sides the mean of
/// the 2×2 pixels it covers). `out` is resized; it must not alias `rgba`.
void halveRgba(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>& out);

}  // namespace hauler
